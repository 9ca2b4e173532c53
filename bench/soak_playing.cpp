// The shown main window playing for ten minutes (or --seconds N) from two playlists holding one
// file of each of the sixteen formats, while a seeded random user acts every 250-400 ms: seeks
// (the keyboard's and the seek bar's), pauses and resumes, track changes (the step buttons, a
// double click on a row), equalizer moves and switches, and tab switches by a click on the strip.
// Prints the operations by kind, the longest stall of the event loop and the slowest operation of
// each kind, the share of the time the analyser ran, and resident memory once a minute, after
// the first minute and at the end. A benchmark: it fails only when the files, the window or the
// playback cannot be made. Run bench/soak.sh (an X server, the sanitizer build's options).

#include "CmdBtn.h"
#include "Equalizer.h"
#include "Fixtures.h"
#include "PlaybackController.h"
#include "PlayerWindow.h"
#include "PlaylistRow.h"
#include "PlaylistTabs.h"
#include "SpectrumDisplay.h"
#include "TabItem.h"
#include "TabManager.h"
#include "TabStripSurface.h"
#include "ToolbarCommands.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live allocations, and its statistics printed to the error
// output, among them the size of its store of allocation stacks (GCC ships no header for these).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __asan_print_accumulated_stats();
#endif

namespace {

constexpr double FileSeconds = 30;
constexpr int TickMs = 10;           // the stall watch's interval
constexpr int StallGoalMs = 50;
constexpr double MemoryGoalMiB = 2;
constexpr int MinuteMs = 60000;

struct Playlists {
    QStringList first, second;  // alternate formats, so both tabs mix streams and modules
    QStringList notMade;        // "ext: why"
};

// One file of each format the player lists: ffmpeg tones, tracker modules and a Layer I stream
// from the fixture writers; APE, which nothing here encodes, from the shared real-world files.
Playlists MakeFiles(const QString& folder) {
    Playlists made;
    QStringList paths;
    const auto take = [&](const QString& ext, const QString& path, bool written, const char* why) {
        if (written)
            paths << path;
        else
            made.notMade << ext + QStringLiteral(": ") + QLatin1String(why);
    };
    Fixtures::ToneSpec tone;
    tone.seconds = FileSeconds;
    for (const char* ext : {"mp3", "mp2", "ogg", "flac", "wav", "aif", "wma"}) {
        tone.hz = 300 + 250 * paths.size();  // a bar of its own on the analyser
        const QString path = folder + QStringLiteral("/tone.") + ext;
        take(ext, path, Fixtures::EncodeTone(path, tone), "ffmpeg failed");
    }
    const QString layer1 = folder + QStringLiteral("/silence.mp1");
    take("mp1", layer1, Fixtures::WriteSilentLayer1(layer1, 44100, int(FileSeconds * 44100 / 384)), "not written");
    using Fixtures::TrackerFormat;
    const std::pair<const char*, TrackerFormat> modules[] = {
        {"mod", TrackerFormat::Mod}, {"s3m", TrackerFormat::S3m}, {"xm", TrackerFormat::Xm}, {"it", TrackerFormat::It},
        {"mtm", TrackerFormat::Mtm}, {"umx", TrackerFormat::Umx}, {"mo3", TrackerFormat::Mo3}};
    Fixtures::ModuleSpec song;
    song.seconds = FileSeconds;
    for (const auto& [ext, format] : modules) {
        const QString path = folder + QStringLiteral("/song.") + ext;
        take(ext, path, Fixtures::WriteTrackerModule(path, format, song), "not written");
    }
    const QString ape = QStringLiteral(ZARNO_FIXTURES_DIR "/compat/mac-399.ape");
    take("ape", ape, QFile::exists(ape), "no encoder here, and the shared file is absent");
    for (int n = 0; n < paths.size(); ++n)
        (n % 2 ? made.second : made.first) << paths[n];
    return made;
}

// The playlist shown gets one row per path, marked changed as the open-files command marks it,
// so a tab switch saves it.
void AddRows(frmMainCentr& window, const QStringList& paths) {
    for (const QString& path : paths)
        window.AddTrackRow(window.ucHyperListNG1->Count(), path);
    window.ucHyperListNG1->Izmenenie = true;
}

// Rows of the list shown that no decoder opened (listed with the duration "0:-01").
QStringList UnopenedRows(frmMainCentr& window) {
    QStringList unopened;
    ucHyperListNG& list = *window.ucHyperListNG1;
    for (int row = 0; row < list.Count(); ++row)
        if (list.SubItemText(row, PlaylistRow::DurationColumn) == QStringLiteral("0:-01"))
            unopened << list.SubItemText(row, PlaylistRow::PathColumn);
    return unopened;
}

double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Under AddressSanitizer the resident figure is mostly the sanitizer's: its allocator keeps every
// block freed in the last 16 MiB out of use, so each size class's pages climb to the most it ever
// held of live and quarantined blocks together, and it records every distinct allocation stack
// for good. Both rise for the whole soak with the program's heap flat. The bytes the program
// holds allocated are its own memory, the figure the growth goal holds there. Negative when the
// build has no such count.
double AllocatedMiB() {
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes()) / (1024 * 1024);
#else
    return -1;
#endif
}

void PrintSanitizerStatistics() {
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(stdout);
    __asan_print_accumulated_stats();
#endif
}

// A point of the tab strip's surface over `tab`, where the strip's own hit test finds it.
QPoint PointOver(TabManager& strip, const TabItem* tab) {
    for (int x = 0; x < strip.width() + PlaylistTabs::StripLeft; ++x)
        if (strip.Hittest(x, TabManager::StripHeight / 2) == tab)
            return QPoint(x + 2, TabManager::StripHeight / 2);
    return QPoint(-1, -1);
}

enum Operation { Seek, PauseResume, TrackChange, EqualizerMove, TabSwitch, OperationCount };
constexpr std::array<const char*, OperationCount> OperationNames{"seek", "pause/resume", "track change", "equalizer", "tab switch"};

// The user: one random operation at a time on the window, each timed.
class User {
public:
    User(frmMainCentr& window, unsigned seed) : window_(window), random_(seed) {}

    // Carries out one operation. A pause is always followed by the resume, so the track plays
    // (and the analyser runs) for most of the soak.
    void Act() {
        const Operation operation = window_.ChannelState() == PlaybackController::Paused
                                        ? PauseResume
                                        : Operation(pick(0, OperationCount - 1));
        QElapsedTimer took;
        took.start();
        switch (operation) {
        case Seek: seek(); break;
        case PauseResume: PlayerTest::ClickButton(window_.BotPlayStop); break;
        case TrackChange: changeTrack(); break;
        case EqualizerMove: moveEqualizer(); break;
        case TabSwitch: switchTab(); break;
        default: break;
        }
        ++done[operation];
        slowestMs[operation] = std::max(slowestMs[operation], took.nsecsElapsed() / 1e6);
    }
    // The next operation's delay.
    int NextDelayMs() { return pick(250, 400); }

    std::array<int, OperationCount> done{};
    std::array<double, OperationCount> slowestMs{};
    int clicksMissingTheTab = 0;  // tab switches that left the playlist shown as it was

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // The keyboard's five-second steps or a click on the seek bar.
    void seek() {
        if (pick(0, 1) == 0) {
            window_.KeyClick(pick(0, 1) ? QStringLiteral("Right") : QStringLiteral("Left"));
            return;
        }
        QWidget* track = window_.PicProcrutka;
        QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(pick(0, track->width() - 1), track->height() / 2));
    }
    // The previous or next button, or a double click on a row of the list shown.
    void changeTrack() {
        const int how = pick(0, 2);
        if (how < 2) {
            PlayerTest::ClickButton(window_.CmdTopBootList[how]);
            return;
        }
        const int rows = window_.ucHyperListNG1->Count();
        if (rows > 0)
            PlayerTest::DoubleClickRow(window_, pick(0, rows - 1));
    }
    // Mostly a press on a band's strip; now and then a knob's double click, the reset, or the
    // switch off (the next move switches it on again).
    void moveEqualizer() {
        Equalizer& equalizer = window_.Eq();
        if (!equalizer.IsOn()) {
            equalizer.ImFxOn_Click(1);
            return;
        }
        const int band = pick(0, Equalizer::BandCount - 1);
        switch (pick(0, 9)) {
        case 0: equalizer.ImFxOn_Click(0); break;
        case 1: equalizer.ImFxOn_Click(2); break;
        case 2: equalizer.EkfScrol_DblClick(band); break;
        default: equalizer.EPolz_MouseDown(band, Qt::LeftButton, pick(0, EqualizerSteps::StripHeight)); break;
        }
    }
    // A click on the tab not selected.
    void switchTab() {
        PlaylistTabs& tabs = *window_.Tabs();
        TabManager& strip = tabs.Strip();
        const TabItem* other = strip.Items().item(tabs.SelActivTab() == 1 ? 2 : 1);
        QTest::mouseClick(&tabs.Surface(), Qt::LeftButton, {}, PointOver(strip, other));
        clicksMissingTheTab += window_.state.CurrentListName != other->Caption();
    }

    frmMainCentr& window_;
    std::mt19937 random_;
};

// The application, timing every event it delivers: the slowest delivery by its own time (nested
// deliveries, as in a processEvents call, not counted in it) names the handler behind a stall.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer took;
        took.start();
        nestedNs_.push_back(0);
        const QPointer<QObject> alive(receiver);  // a single-shot timer deletes itself in its event
        const bool handled = QApplication::notify(receiver, event);
        const qint64 totalNs = took.nsecsElapsed();
        const double ownMs = (totalNs - nestedNs_.back()) / 1e6;
        nestedNs_.pop_back();
        if (!nestedNs_.empty())
            nestedNs_.back() += totalNs;
        if (ownMs > slowestMs) {
            slowestMs = ownMs;
            slowest = alive ? describe(receiver, event)
                            : QStringLiteral("event %1 to an object that it deleted").arg(int(event->type()));
        }
        return handled;
    }

    double slowestMs = 0;
    QString slowest;

private:
    // "event 1 to QTimer "" (460 ms)": the event's type, the receiver's class and name, a timer's
    // interval (which tells the window's timers apart) and the receiver's parent.
    static QString describe(QObject* receiver, QEvent* event) {
        QString text = QStringLiteral("event %1 to %2 \"%3\"")
                           .arg(int(event->type()))
                           .arg(QLatin1String(receiver->metaObject()->className()), receiver->objectName());
        if (const auto* timer = qobject_cast<const QTimer*>(receiver))
            text += QStringLiteral(" (%1 ms)").arg(timer->interval());
        if (const QObject* parent = receiver->parent())
            text += QStringLiteral(" of %1").arg(QLatin1String(parent->metaObject()->className()));
        return text;
    }

    std::vector<qint64> nestedNs_;
};

using Clock = std::chrono::steady_clock;

// A thread that only sleeps 10 ms at a time and notes when it woke late: while the machine itself
// runs none of the program's threads (a virtual machine's host pausing it), this thread is late
// together with the event loop, and the stall is the machine's, not the program's.
class MachinePauses {
public:
    MachinePauses()
        : thread_([this] {
              for (auto due = Clock::now() + Tick; !quit_; due += Tick) {
                  std::this_thread::sleep_until(due);
                  const auto woke = Clock::now();
                  if (woke - due > Tick) {
                      lateFrom_ = due.time_since_epoch().count();
                      lateTo_ = woke.time_since_epoch().count();
                      due = woke;
                  }
              }
          }) {}
    ~MachinePauses() {
        quit_ = true;
        thread_.join();
    }
    // True when this thread was kept late during part of [from, to].
    bool During(Clock::time_point from, Clock::time_point to) const {
        return lateFrom_ <= to.time_since_epoch().count() && lateTo_ >= from.time_since_epoch().count();
    }

private:
    static constexpr auto Tick = std::chrono::milliseconds(TickMs);
    std::atomic<bool> quit_{false};
    std::atomic<Clock::rep> lateFrom_{0}, lateTo_{0};  // the last late wake
    std::thread thread_;
};

// A 10 ms timer in the window's event loop: how late its ticks come, whether the machine paused
// meanwhile, and how often the analyser timer was running at a tick.
class StallWatch {
public:
    explicit StallWatch(const QTimer& analyserTimer) : analyserTimer_(analyserTimer) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        sinceStart_.start();
        lastTick_ = Clock::now();
        timer_.start(TickMs);
    }
    void Stop() { timer_.stop(); }

    double longestMs = 0;
    double longestAtSeconds = 0;  // when the longest stall ended
    int overGoal = 0;             // ticks later than StallGoalMs
    int overGoalInPauses = 0;     // of those, ticks late while the machine paused
    double longestOutsidePausesMs = 0;
    double AnalyserShare() const { return ticks_ ? double(analyserTicks_) / ticks_ : 0; }

private:
    void tick() {
        const auto now = Clock::now();
        const double lateMs = std::chrono::duration<double, std::milli>(now - lastTick_).count() - TickMs;
        const bool machinePaused = lateMs > TickMs && pauses_.During(lastTick_, now);
        lastTick_ = now;
        if (lateMs > longestMs) {
            longestMs = lateMs;
            longestAtSeconds = sinceStart_.elapsed() / 1000.0;
        }
        if (!machinePaused)
            longestOutsidePausesMs = std::max(longestOutsidePausesMs, lateMs);
        overGoal += lateMs > StallGoalMs;
        overGoalInPauses += lateMs > StallGoalMs && machinePaused;
        ++ticks_;
        analyserTicks_ += analyserTimer_.isActive();
    }

    const QTimer& analyserTimer_;
    MachinePauses pauses_;
    QTimer timer_;
    QElapsedTimer sinceStart_;
    Clock::time_point lastTick_;
    long ticks_ = 0, analyserTicks_ = 0;
};

// Whether the memory held its level, for the report.
QString GoalText(double growthMiB) {
    return QStringLiteral("(goal: within %1 MiB: %2)").arg(MemoryGoalMiB).arg(std::abs(growthMiB) <= MemoryGoalMiB ? "held" : "missed");
}

// Runs the user and the watch for `seconds`; prints a line a minute and the figures at the end.
void Soak(TimedApplication& app, frmMainCentr& window, int seconds, unsigned seed) {
    User user(window, seed);
    app.slowestMs = 0;
    StallWatch watch(*window.Analyser().tmrSpectrum);
    QElapsedTimer wall;
    wall.start();
    // Memory after the first minute; after half the run when it is shorter.
    const int baselineMs = std::min(MinuteMs, seconds * 1000 / 2);
    double baselineMiB = 0, baselineAllocatedMiB = 0;
    QTimer::singleShot(baselineMs, [&] {
        baselineMiB = ResidentMiB();
        baselineAllocatedMiB = AllocatedMiB();
        PrintSanitizerStatistics();
    });
    QTimer minutes;
    QObject::connect(&minutes, &QTimer::timeout, [&] {
        const double allocated = AllocatedMiB();
        const QString allocatedText = allocated >= 0 ? QStringLiteral(", allocated %1 MiB").arg(allocated, 0, 'f', 1) : QString();
        std::printf("%3lld s: RSS %.1f MiB%s, longest stall so far %.1f ms\n", wall.elapsed() / 1000, ResidentMiB(),
                    qPrintable(allocatedText), watch.longestMs);
        std::fflush(stdout);
    });
    minutes.start(MinuteMs);
    QTimer act;
    act.setSingleShot(true);
    QObject::connect(&act, &QTimer::timeout, [&] {
        user.Act();
        act.start(user.NextDelayMs());
    });
    act.start(user.NextDelayMs());
    // The end is read while the track still plays: Qt closes the window on the way out of the
    // loop, and an operation after that would find its tabs gone.
    double endMiB = 0, endAllocatedMiB = 0;
    QTimer::singleShot(seconds * 1000, qApp, [&] {
        act.stop();
        minutes.stop();
        watch.Stop();
        endMiB = ResidentMiB();
        endAllocatedMiB = AllocatedMiB();
        PrintSanitizerStatistics();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    std::printf("\n%d s, seed %u\noperations:\n", seconds, seed);
    for (int kind = 0; kind < OperationCount; ++kind)
        std::printf("  %-13s %5d  slowest %.1f ms\n", OperationNames[kind], user.done[kind], user.slowestMs[kind]);
    if (user.clicksMissingTheTab > 0)
        std::printf("  (%d tab clicks did not switch the playlist)\n", user.clicksMissingTheTab);
    std::printf("longest event-loop stall: %.1f ms at %.1f s (goal: none over %d ms; %d ticks over it)\n",
                watch.longestMs, watch.longestAtSeconds, StallGoalMs, watch.overGoal);
    std::printf("  of those ticks, %d came while the machine ran none of the program's threads (a sleeping\n"
                "  thread beside the loop woke late too); longest stall outside such pauses: %.1f ms\n",
                watch.overGoalInPauses, watch.longestOutsidePausesMs);
    std::printf("slowest event handler: %.1f ms, %s\n", app.slowestMs, qPrintable(app.slowest));
    std::printf("analyser timer running: %.0f%% of the ticks\n", 100 * watch.AnalyserShare());
    const bool sanitized = endAllocatedMiB >= 0;
    std::printf("RSS at %d s: %.1f MiB, at the end: %.1f MiB, difference %+.2f MiB %s\n", baselineMs / 1000, baselineMiB,
                endMiB, endMiB - baselineMiB,
                sanitized ? "(with the sanitizer's free blocks and records)" : qPrintable(GoalText(endMiB - baselineMiB)));
    if (sanitized)
        std::printf("allocated by the program (the sanitizer's count) at %d s: %.1f MiB, at the end: %.1f MiB, "
                    "difference %+.2f MiB %s\n",
                    baselineMs / 1000, baselineAllocatedMiB, endAllocatedMiB, endAllocatedMiB - baselineAllocatedMiB,
                    qPrintable(GoalText(endAllocatedMiB - baselineAllocatedMiB)));
}

int Fail(const char* why) {
    std::fprintf(stderr, "soak_playing: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Headless defaults: no sound card, the offscreen platform without an X server, and the
    // decoder modules of this build.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZARNO_PLUGINS_DIR"))
        qputenv("ZARNO_PLUGINS_DIR", ZARNO_PROGRAM_DIR "/PlugIns");
    TimedApplication app(argc, argv);
    QCommandLineParser options;
    options.addOptions({{"seconds", "Length of the soak.", "seconds", "600"},
                        {"seed", "Seed of the operations (default: a random one).", "seed"}});
    options.process(app);
    const int seconds = std::max(1, options.value("seconds").toInt());
    const unsigned seed = options.isSet("seed") ? options.value("seed").toUInt() : std::random_device()();

    PlayerTest::Folders folders;
    const Playlists files = MakeFiles(folders.audio.path());
    for (const QString& missing : files.notMade)
        std::printf("not made: %s\n", qPrintable(missing));
    if (std::any_of(files.notMade.begin(), files.notMade.end(), [](const QString& entry) { return !entry.startsWith("ape"); }))
        return Fail("the audio files could not be made");
    auto window = StartMainWindow();
    if (!window)
        return Fail("the main window did not start");
    AddRows(*window, files.first);
    QStringList unopened = UnopenedRows(*window);
    window->Toolbar().ImgTolBat_Click(ToolbarCommands::NewPlaylist);
    AddRows(*window, files.second);
    unopened << UnopenedRows(*window);
    for (const QString& path : unopened)
        std::printf("no decoder opened: %s\n", qPrintable(path));
    window->ucHyperListNG1_eHItemDblClick(0);
    if (window->ChannelState() != PlaybackController::Playing)
        return Fail("playback did not start");
    std::printf("platform %s, %d files in %d tabs, %d s, seed %u\n", qPrintable(QGuiApplication::platformName()),
                int(files.first.size() + files.second.size()), window->Tabs()->Strip().Items().Count(), seconds, seed);
    std::fflush(stdout);

    Soak(app, *window, seconds, seed);
    window->close();
    return 0;
}
