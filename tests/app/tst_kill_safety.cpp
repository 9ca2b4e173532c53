// The files the program keeps, killed with SIGKILL at random moments while they are rewritten:
// the built player on an X desktop, made to rewrite its playlists and settings (files opened
// through the media controls, new tabs, closes), and a writer of album pictures into a tagged
// MP3 file. After every kill each playlist and the settings file must be whole, no temporary file
// may be left for the next start, and the next start must show the tabs and the rows the files
// hold. The moments come from a seeded generator; the seed is printed, and ZARNO_KILL_SEED
// repeats a run.
#include "DesktopSession.h"
#include "INI.h"
#include "PlayerCopy.h"
#include "PlaylistFile.h"
#include "SessionBus.h"
#include "TaggedAudio.h"
#include "clsListItem.h"
#include "modAlbumArt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusReply>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr int KillsWanted = 50;
constexpr int MaxRounds = 3 * KillsWanted;
// A kill comes at most this long after the window shows: the round's actions take about as long.
constexpr int KillWindowMs = 2500;
constexpr int RowsPerList = 600;
const QString TabSection = QStringLiteral("NameTabSection");
const QString PlayerName = QStringLiteral("org.mpris.MediaPlayer2.zarno");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The new-playlist button's centre in window coordinates (the built-in skin).
constexpr int NewPlaylistX = 5 + 17 + 30, ToolbarY = 31 + 203;
// What an interrupted replace leaves: ".<name>.zarno-" and six letters or digits.
const QRegularExpression Leftover(QStringLiteral("^\\..*\\.zarno-[A-Za-z0-9]{6}$"));

quint32 chosenSeed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("ZARNO_KILL_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

// SIGKILL to process `pid` after `delay`, or as soon as a replace in one of `watched` folders names
// its temporary file, from a thread of its own, so the moment waits neither for the test's event
// loop nor for an X tool it runs. The process is held by a pidfd: one that ends first is not
// mistaken for a later process given its number.
class Killer {
public:
    Killer(qint64 pid, std::chrono::milliseconds delay, const QStringList& watched = {})
        : process_(int(::syscall(SYS_pidfd_open, pid_t(pid), 0))), changes_(::inotify_init1(IN_CLOEXEC)) {
        for (const QString& folder : watched)
            ::inotify_add_watch(changes_, QFile::encodeName(folder).constData(), IN_CREATE);
        thread_ = std::thread([this, delay, watching = !watched.isEmpty()] {
            if (watching)
                awaitTemporaryName(delay);
            else
                std::this_thread::sleep_for(delay);
            ::syscall(SYS_pidfd_send_signal, process_, SIGKILL, nullptr, 0);
        });
    }
    ~Killer() {
        thread_.join();
        for (const int descriptor : {process_, changes_})
            if (descriptor >= 0)
                ::close(descriptor);
    }

private:
    void awaitTemporaryName(std::chrono::milliseconds delay) const {
        const auto deadline = std::chrono::steady_clock::now() + delay;
        alignas(inotify_event) char events[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{changes_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
                return;
            const ssize_t size = ::read(changes_, events, sizeof events);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && Leftover.match(QFile::decodeName(event->name)).hasMatch())
                    return;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    const int process_;
    const int changes_;
    std::thread thread_;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The "section/key" names of a settings file.
QSet<QString> keysOf(const QByteArray& settings) {
    QSet<QString> keys;
    QString section;
    for (const QByteArray& line : settings.split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
            section = text.mid(1, text.size() - 2);
        else if (text.contains(QLatin1Char('=')))
            keys << section + QLatin1Char('/') + text.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

// A call to the player's media controls, answered or not.
QDBusMessage mediaCall(const QString& method, const QVariantList& arguments = {}, QDBus::CallMode mode = QDBus::Block) {
    QDBusMessage call = QDBusMessage::createMethodCall(PlayerName, ObjectPath, PlayerInterface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, mode);
}

// The URL of the track the media controls describe; empty before one is started.
QString describedUrl() {
    QDBusMessage get = QDBusMessage::createMethodCall(PlayerName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << PlayerInterface << QStringLiteral("Metadata");
    const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get);
    if (!reply.isValid())
        return QString();
    return qdbus_cast<QVariantMap>(reply.value().variant()).value(QStringLiteral("xesam:url")).toString();
}

QStringList leftoversIn(const QStringList& folders) {
    QStringList found;
    for (const QString& folder : folders)
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (Leftover.match(name).hasMatch())
                found << name;
    return found;
}
}  // namespace

class TestKillSafety : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void playlistsAndSettingsSurviveKills();
    void anAudioFileSurvivesKillsWhileAPictureIsAdded();

private:
    QString dataFolder() const { return player_->FilePath(QStringLiteral("Data")); }
    QString listFolder() const { return player_->FilePath(QStringLiteral("Data/PlayList")); }
    QString listPath(const QString& caption) const { return listFolder() + QLatin1Char('/') + caption + QStringLiteral(".datl"); }
    bool writeTracks();
    bool writeStartingFiles();
    QProcess& startPlayer(QString* window);
    void actUntilKilled(QProcess& program, const QString& window, QRandomGenerator& random);
    void checkFilesWhole();
    void checkNextStartShowsThem(const QString& window);

    SessionBus bus_;
    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    QTemporaryDir music_;
    QStringList tracks_;
    quint32 seed_ = chosenSeed();
    // What earlier checks found, which a later version of the files may not lose.
    QSet<QString> settingsKeys_;
    QMap<QString, qsizetype> rowCounts_;
    int filesChecked_ = 0;
};

void TestKillSafety::initTestCase() {
    qInfo("seed %u (ZARNO_KILL_SEED=%u repeats this run)", seed_, seed_);
    if (bus_.Address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    if (!Fixtures::HaveFfmpeg())
        QSKIP("ffmpeg is needed to write the audio files");
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8());
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
    QVERIFY(writeTracks());
    QVERIFY(writeStartingFiles());
}

void TestKillSafety::cleanupTestCase() {
    player_.reset();
    desktop_.reset();
}

bool TestKillSafety::writeTracks() {
    for (int n = 1; n <= 3; ++n) {
        Fixtures::ToneSpec spec;
        spec.seconds = 30;
        spec.hz = 300.0 * n;
        tracks_ << music_.filePath(QStringLiteral("песня %1.mp3").arg(n));
        if (!TaggedAudio::Write(tracks_.last(), spec, {{QStringLiteral("title"), QStringLiteral("Песня %1").arg(n)}}))
            return false;
    }
    return true;
}

// Three tabs whose playlists are long enough for a kill to land inside a write now and then.
bool TestKillSafety::writeStartingFiles() {
    if (!QDir().mkpath(listFolder()))
        return false;
    const QStringList captions{QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")};
    for (const QString& caption : captions) {
        std::vector<clsListItem> rows(RowsPerList);
        for (int row = 0; row < RowsPerList; ++row) {
            const QString& track = tracks_[row % tracks_.size()];
            rows[row].SetText(QFileInfo(track).completeBaseName());
            rows[row].SubItems(std::vector<QString>{QString(), QString(), track});
        }
        QFile list(listPath(caption));
        const QByteArray bytes = PlaylistFile::Compose(rows, 1, 20);
        if (!list.open(QIODevice::WriteOnly) || list.write(bytes) != bytes.size())
            return false;
    }
    const QString settings = player_->SettingsPath();
    INI::WriteSetting(settings, TabSection, QStringLiteral("Count"), QString::number(captions.size()));
    INI::WriteSetting(settings, TabSection, QStringLiteral("SectTab"), QStringLiteral("1"));
    for (int n = 1; n <= captions.size(); ++n)
        INI::WriteSetting(settings, TabSection, QStringLiteral("Name%1").arg(n), captions[n - 1]);
    settingsKeys_ = keysOf(contents(settings));
    return true;
}

QProcess& TestKillSafety::startPlayer(QString* window) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
    QProcess& program = player_->Start(environment);
    const QStringList windows = player_->AwaitWindows(program);
    *window = windows.value(0);
    return program;
}

// Files opened through the media controls (rows added to the list shown and started), new tabs
// (the list left behind is written) and a close (the settings and the list shown are written),
// with a kill somewhere among them.
void TestKillSafety::actUntilKilled(QProcess& program, const QString& window, QRandomGenerator& random) {
    // Every other kill comes at a replace, between the naming of its temporary file and its rename.
    const bool atAWrite = random.bounded(2) == 1;
    const Killer killer(program.processId(), std::chrono::milliseconds(random.bounded(KillWindowMs)),
                        atAWrite ? QStringList{dataFolder(), listFolder()} : QStringList());
    while (program.state() == QProcess::Running) {
        const int action = random.bounded(20);
        if (action < 11)
            mediaCall(QStringLiteral("OpenUri"), {QUrl::fromLocalFile(tracks_[random.bounded(tracks_.size())]).toString()},
                      QDBus::NoBlock);
        else if (action < 18)
            desktop_->ClickAt(window, NewPlaylistX, ToolbarY);
        else
            desktop_->Close(window);
        program.waitForFinished(random.bounded(50, 400));
    }
}

// Every playlist composes back to its own bytes (a file cut short loses its closing record and
// does not) and holds only the tracks; no list lost rows; the settings name every tab and keep
// every key they had.
void TestKillSafety::checkFilesWhole() {
    const QStringList lists = QDir(listFolder()).entryList({QStringLiteral("*.datl")}, QDir::Files);
    for (const QString& name : lists) {
        const QByteArray bytes = contents(listFolder() + QLatin1Char('/') + name);
        const PlaylistFile::Content list = PlaylistFile::Parse(bytes);
        // The two numbers that close the file (the reader takes them only from a list of two rows
        // or more).
        const QList<QByteArray> fields = bytes.split('\x01');
        QVERIFY2(!list.rows.empty() && fields.size() > 2, qPrintable(name));
        const int32_t current = fields.at(fields.size() - 2).toInt(), lastVisible = fields.last().trimmed().toInt();
        QVERIFY2(PlaylistFile::Compose(list.rows, current, lastVisible) == bytes, qPrintable(name + " is not whole"));
        for (const clsListItem& row : list.rows)
            QVERIFY2(tracks_.contains(row.SubItemText(3)), qPrintable(name + ": " + row.SubItemText(3)));
        QVERIFY2(qsizetype(list.rows.size()) >= rowCounts_.value(name), qPrintable(name + " lost rows"));
        rowCounts_[name] = qsizetype(list.rows.size());
        ++filesChecked_;
    }
    const QString settings = player_->SettingsPath();
    const QByteArray bytes = contents(settings);
    QVERIFY2(bytes.endsWith("\r\n"), "the settings file ends inside a line");
    const QSet<QString> keys = keysOf(bytes);
    QVERIFY2(keys.contains(settingsKeys_), "the settings file lost keys");
    settingsKeys_ = keys;
    const int count = INI::ReadSetting(settings, TabSection, QStringLiteral("Count"), QString()).toInt();
    QVERIFY(count >= 3);
    for (int n = 1; n <= count; ++n)
        QVERIFY(!INI::ReadSetting(settings, TabSection, QStringLiteral("Name%1").arg(n), QString()).isEmpty());
    ++filesChecked_;
}

// The first play press starts the current row of the selected tab's list, as the files hold them.
void TestKillSafety::checkNextStartShowsThem(const QString& window) {
    QVERIFY2(!window.isEmpty(), "the next start showed no window");
    const QStringList leftovers = leftoversIn({dataFolder(), listFolder()});
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
    const QString settings = player_->SettingsPath();
    const int selected = INI::ReadSetting(settings, TabSection, QStringLiteral("SectTab"), QStringLiteral("1")).toInt();
    const QString caption = INI::ReadSetting(settings, TabSection, QStringLiteral("Name%1").arg(selected), QString());
    const PlaylistFile::Content list = PlaylistFile::Parse(contents(listPath(caption)));
    if (list.rows.empty())
        return;  // a new tab's list, empty when it was left
    const QString current = list.rows.at(size_t(list.current.value_or(0))).SubItemText(3);
    // Asked again until the controls answer: they register a moment after the window shows.
    const auto playedUrl = [] {
        mediaCall(QStringLiteral("Play"));
        return describedUrl();
    };
    QTRY_COMPARE_WITH_TIMEOUT(playedUrl(), QUrl::fromLocalFile(current).toString(), 10000);
}

void TestKillSafety::playlistsAndSettingsSurviveKills() {
    QRandomGenerator random(seed_);
    int kills = 0, closes = 0, leftByKills = 0;
    QString window;
    QProcess* program = &startPlayer(&window);
    for (int round = 0; round < MaxRounds && kills < KillsWanted; ++round) {
        QVERIFY2(!window.isEmpty(), "the player showed no window");
        actUntilKilled(*program, window, random);
        QVERIFY(program->state() == QProcess::NotRunning || program->waitForFinished(PlayerCopy::ExitTimeoutMs));
        const bool killed = program->exitStatus() == QProcess::CrashExit;
        (killed ? kills : closes)++;
        leftByKills += int(leftoversIn({dataFolder(), listFolder()}).size());
        checkFilesWhole();
        if (QTest::currentTestFailed())
            return;
        program = &startPlayer(&window);
        checkNextStartShowsThem(window);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%d kills, %d closes, %d files checked, %d temporary files left by kills (removed by the next start)",
          kills, closes, filesChecked_, leftByKills);
    QVERIFY(kills >= KillsWanted);
}

void TestKillSafety::anAudioFileSurvivesKillsWhileAPictureIsAdded() {
    const QString audio = music_.filePath(QStringLiteral("обложка.mp3"));
    QVERIFY(QFile::copy(tracks_.first(), audio));
    const QString picturePath = music_.filePath(QStringLiteral("cover.png"));
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(picturePath));
    // The two versions the writer switches between.
    const QByteArray without = contents(audio);
    const QString reference = music_.filePath(QStringLiteral("reference.mp3"));
    QVERIFY(QFile::copy(audio, reference));
    QVERIFY(modAlbumArt::AddPicture(reference, 0, picture, 3, false));
    const QByteArray with = contents(reference);
    QVERIFY(modAlbumArt::DeletePicture(reference, 1, false));
    QCOMPARE(contents(reference), without);

    QRandomGenerator random(seed_ + 1);
    int withPicture = 0, leftByKills = 0;
    for (int kill = 0; kill < KillsWanted; ++kill) {
        QProcess writer;
        DesktopSession::TieToTestProcess(writer);
        writer.start(QStringLiteral(ADD_PICTURES), {audio, picturePath});
        QVERIFY(writer.waitForStarted());
        {
            const Killer killer(writer.processId(), std::chrono::milliseconds(random.bounded(20, 400)),
                                kill % 2 == 1 ? QStringList{music_.path()} : QStringList());
        }
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        const QByteArray now = contents(audio);
        QVERIFY2(now == without || now == with, qPrintable(QStringLiteral("kill %1 left %2 bytes, not %3 or %4").arg(kill).arg(now.size()).arg(without.size()).arg(with.size())));
        withPicture += int(now == with);
        leftByKills += int(leftoversIn({music_.path()}).size());
    }
    // The next replace of the file clears what an interrupted one left beside it.
    QVERIFY(modAlbumArt::AddPicture(audio, 0, picture, 3, false));
    const QStringList leftovers = leftoversIn({music_.path()});
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
    qInfo("%d kills of the picture writer: %d left the file with its picture, %d without; %d temporary files "
          "left by kills (each removed by the next replace)",
          KillsWanted, withPicture, KillsWanted - withPicture, leftByKills);
}

QTEST_MAIN(TestKillSafety)
#include "tst_kill_safety.moc"
