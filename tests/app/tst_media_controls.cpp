// The desktop's media controls: the built player on a private session bus, driven by playerctl as
// a desktop's sound menu drives it, with the sound it plays read back through SDL's disk driver;
// then the calls a careless or hostile client makes, straight over the bus.
#include "DesktopSession.h"
#include "Fixtures.h"
#include "HeardAudio.h"
#include "PlayerCopy.h"
#include "SessionBus.h"
#include "TaggedAudio.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
// Runs one player, with three tones in its playlist, through all the tests, so each test starts
// from the track, position, volume and state the one before it left, and the last one ends the
// program. Commands go out through playerctl or straight over the bus. Their effect is read back
// in three ways: by asking for the state, from the signals a BusListener collects, and from the
// samples SDL writes to a file instead of a sound device. The player is a process of its own and
// answers in its own time, so most results are polled for with a time limit.
const QString PlayerName = QStringLiteral("org.mpris.MediaPlayer2.zarno");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Long enough for the jump to 30 s to land well inside the track, and for a position 60 s past the
// end to be clearly outside it.
constexpr int TrackSeconds = 40;
// The sides differ, so a picture with width and height exchanged would not pass for this one.
const QSize CoverSize(40, 30);
}  // namespace

// Records what the player announces: the PlaybackStatus values, the titles of the Metadata it
// sends, and the positions of its Seeked signals.
class BusListener : public QObject {
    Q_OBJECT
public:
    // These grow for as long as the tests run. A test looks at the last entry, or clears the list
    // before it counts.
    QStringList statuses, titles;
    QList<qlonglong> seeks;
public slots:
    // The signal carries only the properties that changed, so each is looked up before it is
    // recorded; otherwise a change of something else would add an empty entry.
    void Changed(const QString&, const QVariantMap& changed, const QStringList&) {
        if (changed.contains(QStringLiteral("PlaybackStatus")))
            statuses << changed.value(QStringLiteral("PlaybackStatus")).toString();
        if (changed.contains(QStringLiteral("Metadata"))) {
            // A map inside a variant arrives still packed as a QDBusArgument, and qdbus_cast
            // unpacks it.
            const QVariantMap metadata = qdbus_cast<QVariantMap>(changed.value(QStringLiteral("Metadata")));
            titles << metadata.value(QStringLiteral("xesam:title")).toString();
        }
    }
    // In microseconds, as MPRIS counts positions.
    void Seeked(qlonglong position) { seeks << position; }
};

class TestMediaControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these slots in the order they are declared, and the order matters. This one
    // leaves track 1 playing for the metadata test, the next/previous test comes back to track 1,
    // the flood must begin while playing, and quit has to be last because no program is left after
    // it.
    void playPauseIsHeard_andAnnounced();
    void metadataNamesTheTrack_withItsPicture();
    void nextAndPreviousChangeTheTrack();
    void positionSeeksWithinTheTrack();
    void volumeTurnsTheKnob_andIsHeard();
    void stopRewinds_andPlayStartsAgain();
    void outOfRangeCallsAreRefusedOrIgnored();
    void aFloodOfCallsLosesNothing();
    void quitEndsTheProgramAndKeepsTheRows();

private:
    QString playerctl(const QStringList& arguments) const;
    QString status() const { return playerctl({QStringLiteral("status")}); }
    // In seconds; output that is not a number converts to 0.
    double position() const { return playerctl({QStringLiteral("position")}).toDouble(); }
    QVariant property(const QString& name) const;
    // playerctl prints an object path between quotes.
    QString trackId() const {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}).remove(QLatin1Char('\''));
    }
    // The tests ask for a short stretch, mostly 0.3 s, and poll it, so that sound from before a
    // command soon drops out of the measurement.
    double peak(double seconds) const { return HeardAudio::RecentPeak(heardPath(), seconds); }
    // Handed to SDL as the file to write and to peak() as the file to read, so both mean the same
    // one.
    QString heardPath() const { return player_->FilePath(QStringLiteral("heard.raw")); }
    QString track(int n) const { return player_->FilePath(QStringLiteral("track%1.mp3").arg(n)); }
    bool writeTracks();
    bool writePlaylist();

    // Declared first and so destroyed last, after the members that talk over this bus.
    SessionBus bus_;
    QTemporaryDir cache_;
    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    // Not owned here: the address of the process that Start() returns by reference.
    QProcess* program_ = nullptr;
    std::unique_ptr<QDBusInterface> mpris_;
    BusListener listener_;
};

void TestMediaControls::initTestCase() {
    if (bus_.Address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
        QSKIP("playerctl is not installed");
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Must come before the first use of sessionBus() in this process: Qt opens that connection
    // once, with the address it finds then. Set later, the test would listen on the user's own
    // bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8());
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
    // The tracks lie inside the player's folder, so Prepare() comes first. Tracks and playlist are
    // both written before the program starts, so that it finds them at its start.
    QVERIFY(writeTracks());
    QVERIFY(writePlaylist());

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache_.path());
    // SDL's disk driver writes the samples to the file named in the next variable, which lets the
    // test measure them without a sound card.
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    environment.insert(QStringLiteral("SDL_DISKAUDIOFILE"), heardPath());
    program_ = &player_->Start(environment);
    QVERIFY(!player_->AwaitWindows(*program_).isEmpty());
    // A window on the screen does not mean the name is on the bus yet. The interface below asks
    // the service to describe itself when it is built, so it has to wait for the name.
    QTRY_VERIFY_WITH_TIMEOUT(playerctl({QStringLiteral("-l")}).split(QLatin1Char('\n')).contains(QStringLiteral("zarno")), 10000);
    mpris_ = std::make_unique<QDBusInterface>(PlayerName, ObjectPath, PlayerInterface, QDBusConnection::sessionBus());
    QVERIFY(mpris_->isValid());
    QDBusConnection bus = QDBusConnection::sessionBus();
    // PropertiesChanged belongs to the standard Properties interface of the same object, not to
    // the Player interface. connect() returns false when the slot does not fit.
    QVERIFY(bus.connect(PlayerName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), &listener_, SLOT(Changed(QString, QVariantMap, QStringList))));
    QVERIFY(bus.connect(PlayerName, ObjectPath, PlayerInterface, QStringLiteral("Seeked"), &listener_, SLOT(Seeked(qlonglong))));
}

void TestMediaControls::cleanupTestCase() {
    // The player was built on the desktop, so it goes before it.
    mpris_.reset();
    player_.reset();
    desktop_.reset();
}

// Runs the tool to its end and returns its trimmed standard output. Errors go to the other stream,
// so a failed call, or a field the player does not have, comes back as an empty string.
QString TestMediaControls::playerctl(const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("-p"), QStringLiteral("zarno")} + arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QVariant TestMediaControls::property(const QString& name) const {
    QDBusInterface properties(PlayerName, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                              QDBusConnection::sessionBus());
    // Get wraps its result in a variant of its own, which is taken off here. An error gives an
    // invalid QVariant, which reads as false or 0.
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), PlayerInterface, name);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

// Three tagged tones of different pitch; the first carries a cover picture in its ID3v2 tag.
bool TestMediaControls::writeTracks() {
    for (int n = 1; n <= 3; ++n) {
        Fixtures::ToneSpec spec;
        spec.seconds = TrackSeconds;
        spec.hz = 300.0 * n;
        const QMap<QString, QString> tags{{QStringLiteral("title"), QStringLiteral("Песня %1").arg(n)},
                                          {QStringLiteral("artist"), QStringLiteral("Исполнитель")},
                                          {QStringLiteral("album"), QStringLiteral("Альбом")}};
        // Written under a second name, because ffmpeg cannot write the file it is reading; the
        // loop below makes the final track from it.
        if (!TaggedAudio::Write(track(n) + QStringLiteral(".bare.mp3"), spec, tags))
            return false;
    }
    QImage cover(CoverSize, QImage::Format_RGB32);
    cover.fill(Qt::red);
    const QString coverPath = player_->FilePath(QStringLiteral("cover.png"));
    if (!cover.save(coverPath))
        return false;
    for (int n = 1; n <= 3; ++n) {
        QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                              QStringLiteral("-i"), track(n) + QStringLiteral(".bare.mp3")};
        // Takes the streams of both inputs, the tone and the picture, into the first track.
        if (n == 1)
            arguments << QStringLiteral("-i") << coverPath << QStringLiteral("-map") << QStringLiteral("0")
                      << QStringLiteral("-map") << QStringLiteral("1");
        // The streams are copied, not encoded again, so the tone keeps its level and the picture
        // its exact pixels.
        arguments << QStringLiteral("-c") << QStringLiteral("copy") << QStringLiteral("-id3v2_version")
                  << QStringLiteral("3") << track(n);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return false;
    }
    return true;
}

bool TestMediaControls::writePlaylist() {
    QList<QByteArray> records;
    // One row is five fields parted by \x01: "0", the caption "track", two empty ones and the
    // path.
    for (int n = 1; n <= 3; ++n)
        records << "0\x01track\x01\x01\x01" + QFile::encodeName(track(n));
    // Rows are parted by \0, and two closing numbers follow the last row. The literals are split
    // because "\x010" would be read as the single character 0x10.
    const QByteArray rows = records.join('\0') + "\x01" "0\x01" "0\r\n";
    QFile list(player_->FilePath(QStringLiteral("Data/PlayList/Defolt List.datl")));
    // The order matters: open() does not create folders, so mkpath() comes first.
    return QDir().mkpath(player_->FilePath(QStringLiteral("Data/PlayList"))) && list.open(QIODevice::WriteOnly) &&
           list.write(rows) == rows.size();
}

// The change reaches a listener on the bus as PropertiesChanged, not only when asked for.
void TestMediaControls::playPauseIsHeard_andAnnounced() {
    // Nothing has been started yet, so the sound measured later comes from the command.
    QCOMPARE(peak(0.4), 0.0);
    BusListener& listener = listener_;
    playerctl({QStringLiteral("play-pause")});
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(peak(0.3) > 0.01, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(listener.statuses.contains(QStringLiteral("Playing")), 5000);

    playerctl({QStringLiteral("play-pause")});
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(peak(0.3), 0.0, 5000);
    // last() needs a list that is not empty; the wait for "Playing" above has made sure of that.
    QTRY_COMPARE_WITH_TIMEOUT(listener.statuses.last(), QStringLiteral("Paused"), 5000);
    // Leaves the track playing, as the following tests expect.
    playerctl({QStringLiteral("play")});
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 5000);
}

void TestMediaControls::metadataNamesTheTrack_withItsPicture() {
    const auto field = [this](const char* key) {
        return playerctl({QStringLiteral("metadata"), QString::fromLatin1(key)});
    };
    QCOMPARE(field("xesam:title"), QStringLiteral("Песня 1"));
    QCOMPARE(field("xesam:artist"), QStringLiteral("Исполнитель"));
    QCOMPARE(field("xesam:album"), QStringLiteral("Альбом"));
    QCOMPARE(field("xesam:url"), QUrl::fromLocalFile(track(1)).toString());
    // The length is in microseconds: 40 s is 40000000, and a tenth of a second either way is
    // allowed, since an MP3 holds whole frames.
    QVERIFY(qAbs(field("mpris:length").toLongLong() - TrackSeconds * 1000000LL) < 100000);
    QVERIFY(trackId().startsWith(QLatin1String("/org/zarno/")));

    const QUrl art(field("mpris:artUrl"));
    // An empty answer is not a local file, so a missing picture fails here, with the URL in the
    // message.
    QVERIFY2(art.isLocalFile() && art.toLocalFile().startsWith(cache_.path()), qPrintable(art.toString()));
    const QImage picture(art.toLocalFile());
    QCOMPARE(picture.size(), CoverSize);
    QCOMPARE(QColor(picture.pixel(5, 5)), QColor(Qt::red));
    // Only the picture of the current track is kept in the folder.
    QCOMPARE(QDir(QFileInfo(art.toLocalFile()).path()).entryList(QDir::Files).size(), 1);
}

// The second track has no picture: the first one's cached file goes and no picture is named.
void TestMediaControls::nextAndPreviousChangeTheTrack() {
    const QString firstId = trackId();
    playerctl({QStringLiteral("next")});
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                              QStringLiteral("Песня 2"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(listener_.titles.last(), QStringLiteral("Песня 2"), 3000);
    QVERIFY(trackId() != firstId);
    // Asked only after the new title has appeared, so the answer belongs to the second track.
    QVERIFY(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}).isEmpty());
    QCOMPARE(QDir(cache_.filePath(QStringLiteral("zarno/art"))).entryList(QDir::Files).size(), 0);
    QCOMPARE(status(), QStringLiteral("Playing"));
    QTRY_VERIFY_WITH_TIMEOUT(peak(0.3) > 0.01, 5000);

    playerctl({QStringLiteral("previous")});
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                              QStringLiteral("Песня 1"), 5000);
    // The first row has nothing before it: the list does not wrap round to the last one.
    QCOMPARE(property(QStringLiteral("CanGoPrevious")).toBool(), false);
    QCOMPARE(property(QStringLiteral("CanGoNext")).toBool(), true);
}

void TestMediaControls::positionSeeksWithinTheTrack() {
    // Drops what earlier tests caused, so that exactly one signal can be counted below.
    listener_.seeks.clear();
    playerctl({QStringLiteral("position"), QStringLiteral("30")});
    // Playback goes on while the position is polled, so the window runs from 29.5 to 31.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(position() - 30.5) < 1.0, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(listener_.seeks.size(), 1, 3000);
    QVERIFY(qAbs(listener_.seeks.first() - 30000000) < 500000);
    // playerctl reads a trailing minus as a step back: from a little over 30 s to a little over 10
    // s, which the bounds of 9 and 15 s enclose.
    playerctl({QStringLiteral("position"), QStringLiteral("20-")});
    QTRY_VERIFY_WITH_TIMEOUT(position() < 15.0, 3000);
    QVERIFY(position() > 9.0);
    QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("Песня 1"));
}

// The tone is encoded at half of full scale: the volume scales what the device gets.
void TestMediaControls::volumeTurnsTheKnob_andIsHeard() {
    playerctl({QStringLiteral("volume"), QStringLiteral("1.0")});
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(playerctl({QStringLiteral("volume")}).toDouble() - 1.0) < 0.01, 3000);
    // At full volume the peak is near 0.5. At half volume it should be near 0.25, which the bounds
    // 0.15 and 0.3 below enclose.
    QTRY_VERIFY_WITH_TIMEOUT(peak(0.3) > 0.4, 5000);
    playerctl({QStringLiteral("volume"), QStringLiteral("0.5")});
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(playerctl({QStringLiteral("volume")}).toDouble() - 0.5) < 0.01, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(peak(0.3) < 0.3 && peak(0.3) > 0.15, 5000);
}

void TestMediaControls::stopRewinds_andPlayStartsAgain() {
    playerctl({QStringLiteral("stop")});
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Stopped"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(peak(0.3), 0.0, 5000);
    QCOMPARE(position(), 0.0);
    playerctl({QStringLiteral("play")});
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(peak(0.3) > 0.01, 5000);
    // The track stood beyond 9 s before the stop, so a position under 5 s shows that it began
    // again and did not resume.
    QVERIFY(position() < 5.0);
}

// What media-player clients rely on: a stale track id or a position outside the
// track is ignored, the volume is held to what the knob can do, a file that is not local or not
// there is refused with an error.
void TestMediaControls::outOfRangeCallsAreRefusedOrIgnored() {
    const QString id = trackId();
    // Moves to a known place first, so that a call which should be ignored has something to
    // disturb. The id is sent as an object path, the type the method takes; a plain string would
    // not match.
    mpris_->call(QStringLiteral("SetPosition"), QVariant::fromValue(QDBusObjectPath(id)), qlonglong(20000000));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(position() - 20.5) < 1.0, 3000);
    // The position would be valid; only the track id is wrong. The two calls after it have the
    // right id and a position before the start, then one at 100 s in a track of 40 s.
    mpris_->call(QStringLiteral("SetPosition"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/zarno/Zarno/track/999"))),
                 qlonglong(5000000));
    mpris_->call(QStringLiteral("SetPosition"), QVariant::fromValue(QDBusObjectPath(id)), qlonglong(-5000000));
    mpris_->call(QStringLiteral("SetPosition"), QVariant::fromValue(QDBusObjectPath(id)), qlonglong(TrackSeconds + 60) * 1000000);
    // An ignored call gives nothing to poll for, so a fixed wait gives a late move time to show. A
    // jump to the start, to 5 s or to another track would put the position below 19.
    QTest::qWait(300);
    QVERIFY2(position() > 19.0, "an ignored call moved the position");

    // A step back of more than eleven days stops at the start of the same track and does not go to
    // another one.
    mpris_->call(QStringLiteral("Seek"), qlonglong(-1000000000000LL));
    QTRY_VERIFY_WITH_TIMEOUT(position() < 2.0, 3000);
    QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("Песня 1"));

    // 7.5 is held to 1.0 and -3.0 to 0.0.
    for (double volume : {7.5, -3.0}) {
        QVERIFY(mpris_->setProperty("Volume", volume));
        QTRY_COMPARE_WITH_TIMEOUT(property(QStringLiteral("Volume")).toDouble(), volume > 0 ? 1.0 : 0.0, 3000);
    }
    // The loop ended at silence; this puts back the level the volume test left.
    mpris_->setProperty("Volume", 0.5);

    for (const QString& uri : {QStringLiteral("http://example.org/a.mp3"), QUrl::fromLocalFile(player_->FilePath(QStringLiteral("none.mp3"))).toString(),
                               QStringLiteral("not a uri at all")}) {
        const QDBusMessage reply = mpris_->call(QStringLiteral("OpenUri"), uri);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    // The refused calls did not end the player or take its name off the bus.
    QCOMPARE(playerctl({QStringLiteral("-l")}), QStringLiteral("zarno"));
}

// A thousand and one PlayPause calls without waiting for their answers: every one is carried out
// (an odd number turns the state over), the player answers afterwards, the list keeps its rows.
void TestMediaControls::aFloodOfCallsLosesNothing() {
    QCOMPARE(status(), QStringLiteral("Playing"));
    QList<QDBusPendingCall> calls;
    // asyncCall returns at once, so the calls pile up at the player. From Playing, 1001 turns end
    // at Paused, while a single lost call would leave it Playing.
    for (int n = 0; n < 1001; ++n)
        calls << mpris_->asyncCall(QStringLiteral("PlayPause"));
    for (QDBusPendingCall& call : calls)
        call.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), 10000);
    QCOMPARE(program_->state(), QProcess::Running);
    playerctl({QStringLiteral("play")});
    // From track 1, two steps reach track 3, so all three rows are still in the list.
    playerctl({QStringLiteral("next")});
    playerctl({QStringLiteral("next")});
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
                              QStringLiteral("Песня 3"), 5000);
}

void TestMediaControls::quitEndsTheProgramAndKeepsTheRows() {
    // Quit belongs to the root interface of MPRIS, not to the Player interface that mpris_ speaks
    // to.
    QDBusInterface root(PlayerName, ObjectPath, QStringLiteral("org.mpris.MediaPlayer2"), QDBusConnection::sessionBus());
    // The answer has to arrive before the program goes; a connection dropped first would give an
    // error message instead.
    QCOMPARE(root.call(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(program_->waitForFinished(PlayerCopy::ExitTimeoutMs));
    QCOMPARE(program_->exitCode(), 0);
    QFile list(player_->FilePath(QStringLiteral("Data/PlayList/Defolt List.datl")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QByteArray rows = list.readAll();
    for (int n = 1; n <= 3; ++n)
        QVERIFY(rows.contains(QFile::encodeName(track(n))));
    // Two separators mean three rows: none was lost, and none was added.
    QCOMPARE(rows.count('\0'), 2);
}

QTEST_GUILESS_MAIN(TestMediaControls)
#include "tst_media_controls.moc"
