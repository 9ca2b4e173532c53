// The media controls and the hand-over, measured on the built player: a copy of the program folder
// on a private X desktop and a private session bus, its sound read back through SDL's disk driver.
//
//  - PlayPause latency: from sending the call to the PropertiesChanged that carries the new
//    PlaybackStatus, as a desktop's sound menu sees it (median and 90th percentile of 60 calls).
//  - Hand-over: from starting `Zarno FILE` while a copy runs (paused) to the first audible sample
//    of FILE in what the running copy sends to the device (median of 10).
//  - Idle: the running copy's CPU share over 20 s with the media controls registered and
//    nothing playing, once the sound device has rested.
// Run ./bench_media_controls (Xvfb, openbox and dbus-daemon needed).

#include "DesktopSession.h"
#include "Fixtures.h"
#include "HeardAudio.h"
#include "Mixer.h"
#include "PlayerCopy.h"
#include "RunMeasures.h"
#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace {
const QString PlayerName = QStringLiteral("org.mpris.MediaPlayer2.zarno");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
constexpr int LatencyCalls = 60, HandOvers = 10;
constexpr int IdleSeconds = 20;

// Seconds of CPU used (user and system) as a /proc stat file counts them.
double cpuSeconds(const QString& statPath) {
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
    return (fields.value(12).toDouble() + fields.value(13).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds of every thread of the process, by thread name and id.
std::map<QString, double> threadCpuSeconds(qint64 pid) {
    std::map<QString, double> threads;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + QLatin1Char('/') + id + QStringLiteral("/comm"));
        name.open(QIODevice::ReadOnly);
        threads[QString::fromUtf8(name.readAll()).trimmed() + QLatin1Char('/') + id] =
            cpuSeconds(tasks + QLatin1Char('/') + id + QStringLiteral("/stat"));
    }
    return threads;
}
}  // namespace

// Notes when a PropertiesChanged with a PlaybackStatus arrives.
class StatusWatch : public QObject {
    Q_OBJECT
public:
    QElapsedTimer clock;
    double lastAtMs = -1;
public slots:
    void Changed(const QString&, const QVariantMap& changed, const QStringList&) {
        if (changed.contains(QStringLiteral("PlaybackStatus")))
            lastAtMs = clock.nsecsElapsed() / 1e6;
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    SessionBus bus;
    std::unique_ptr<DesktopSession> desktop;
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop, &missing);
    if (bus.Address().isEmpty() || !problem.isEmpty()) {
        std::fprintf(stderr, "cannot start the desktop or the bus: %s\n", qPrintable(problem));
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    PlayerCopy player(*desktop);
    Fixtures::ToneSpec spec;
    spec.seconds = 120;
    const QString first = player.FilePath(QStringLiteral("first.wav")), given = player.FilePath(QStringLiteral("given.wav"));
    if (!player.Prepare() || !Fixtures::EncodeTone(first, spec) || !Fixtures::EncodeTone(given, spec))
        return 1;
    const QString heard = player.FilePath(QStringLiteral("heard.raw"));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    environment.insert(QStringLiteral("SDL_DISKAUDIOFILE"), heard);
    QProcess& program = player.Start(environment, {first});
    // The copy registers its controls once its window is up.
    std::unique_ptr<QDBusInterface> controls;
    QElapsedTimer wait;
    wait.start();
    while (!(controls = std::make_unique<QDBusInterface>(PlayerName, ObjectPath,
                                                         QStringLiteral("org.mpris.MediaPlayer2.Player")))->isValid()) {
        if (wait.elapsed() > 20000)
            return 1;
        QThread::msleep(50);
    }
    QDBusInterface& mpris = *controls;

    StatusWatch watch;
    watch.clock.start();
    QDBusConnection::sessionBus().connect(PlayerName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("PropertiesChanged"), &watch,
                                          SLOT(Changed(QString, QVariantMap, QStringList)));
    std::vector<double> latencies;
    for (int n = 0; n < LatencyCalls; ++n) {
        watch.lastAtMs = -1;
        const double sent = watch.clock.nsecsElapsed() / 1e6;
        mpris.asyncCall(QStringLiteral("PlayPause"));
        RunEventLoopUntil([&] { return watch.lastAtMs >= 0 || watch.clock.nsecsElapsed() / 1e6 - sent > 2000; });
        latencies.push_back(watch.lastAtMs - sent);
    }
    std::printf("PlayPause -> PropertiesChanged: median %.2f ms, p90 %.2f ms (%d calls)\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9), LatencyCalls);

    mpris.call(QStringLiteral("Pause"));
    QThread::sleep(Mixer::RestAfterSeconds + 1);
    const std::map<QString, double> threadsBefore = threadCpuSeconds(program.processId());
    QThread::sleep(IdleSeconds);
    double idleCpu = 0;
    for (const auto& [thread, seconds] : threadCpuSeconds(program.processId())) {
        const double used = seconds - (threadsBefore.count(thread) ? threadsBefore.at(thread) : 0.0);
        idleCpu += used;
        if (used > 0)
            std::printf("  idle thread %s: %.2f %%\n", qPrintable(thread), 100.0 * used / IdleSeconds);
    }
    std::printf("idle with media controls registered, nothing playing: %.2f %% of one core over %d s\n",
                100.0 * idleCpu / IdleSeconds, IdleSeconds);

    std::vector<double> handOvers;
    for (int n = 0; n < HandOvers; ++n) {
        mpris.call(QStringLiteral("Pause"));
        RunEventLoopUntil([&] { return HeardAudio::RecentPeak(heard, 0.05) == 0.0; });
        QElapsedTimer clock;
        clock.start();
        QProcess& second = player.Start(environment, {given});
        RunEventLoopUntil([&] { return HeardAudio::RecentPeak(heard, 0.01) > 0.001 || clock.elapsed() > 10000; });
        handOvers.push_back(double(clock.nsecsElapsed()) / 1e6);
        second.waitForFinished(10000);
    }
    std::printf("Zarno FILE with a running copy -> first audible sample: median %.1f ms, slowest %.1f ms (%d runs)\n",
                Percentile(handOvers, 0.5), Percentile(handOvers, 1.0), HandOvers);
    return 0;
}

#include "bench_media_controls.moc"
