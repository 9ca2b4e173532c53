// Files given to the program, as a file manager's "Open with" gives them: on the command line of
// the first start, and handed over the session bus by a second start to the copy already running.
// What the user gave that cannot be played (missing paths, other types, a name that is not UTF-8,
// a folder whose link leads back up the tree) is skipped without a word from the dialogs.
#include "DesktopSession.h"
#include "Fixtures.h"
#include "HeardAudio.h"
#include "PlayerCopy.h"
#include "SessionBus.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

class TestGivenFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstStartAddsAndPlaysWhatItWasGiven();
    void secondStartHandsItsFilesOver_andEndsQuietly();
    void secondStartWithoutTheBusSaysTheCopyRuns();
    void closingKeepsEveryAddedRow();

private:
    QProcessEnvironment environment() const;
    QString tone(const QString& name) const { return media_.filePath(name); }
    QString playingWindow(const QString& path) const;
    QByteArray storedList() const;

    SessionBus bus_;
    QTemporaryDir media_;
    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
    QProcess* first_ = nullptr;
};

void TestGivenFiles::initTestCase() {
    if (bus_.Address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());

    Fixtures::ToneSpec spec;
    spec.seconds = 30;
    QVERIFY(QDir(media_.path()).mkpath(QStringLiteral("album/inner")));
    for (const QString& name : {QStringLiteral("first.wav"), QStringLiteral("later.ogg"), QStringLiteral("album/b.mp3"),
                                QStringLiteral("album/a.flac"), QStringLiteral("album/inner/c.wav")})
        QVERIFY(Fixtures::EncodeTone(tone(name), spec));
    QVERIFY(QFile::link(media_.filePath(QStringLiteral("album")), media_.filePath(QStringLiteral("album/inner/loop"))));
    QFile notes(tone(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not audio") > 0);
    // A name with a byte that is not UTF-8, which the program cannot name back to the system.
    const QByteArray oddName = QFile::encodeName(media_.path()) + "/album/odd\xff.wav";
    QVERIFY(QFile::copy(tone(QStringLiteral("first.wav")), tone(QStringLiteral("plain.wav"))));
    QCOMPARE(::rename(QFile::encodeName(tone(QStringLiteral("plain.wav"))).constData(), oddName.constData()), 0);
}

void TestGivenFiles::cleanupTestCase() {
    player_.reset();
    desktop_.reset();
}

QProcessEnvironment TestGivenFiles::environment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    environment.insert(QStringLiteral("SDL_DISKAUDIOFILE"), player_->FilePath(QStringLiteral("heard.raw")));
    return environment;
}

// The main window names the playing file in its caption.
QString TestGivenFiles::playingWindow(const QString& path) const {
    const QStringList windows = desktop_->VisibleWindows(first_->processId(), path + QStringLiteral(" - Zarno"));
    return windows.isEmpty() ? QString() : windows.first();
}

QByteArray TestGivenFiles::storedList() const {
    QFile list(player_->FilePath(QStringLiteral("Data/PlayList/Defolt List.datl")));
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
}

void TestGivenFiles::firstStartAddsAndPlaysWhatItWasGiven() {
    const QStringList given{tone(QStringLiteral("first.wav")), tone(QStringLiteral("missing.mp3")),
                            tone(QStringLiteral("notes.txt")), tone(QStringLiteral("album"))};
    first_ = &player_->Start(environment(), given);
    QTRY_VERIFY_WITH_TIMEOUT(!playingWindow(tone(QStringLiteral("first.wav"))).isEmpty(), PlayerCopy::WindowTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(HeardAudio::RecentPeak(player_->FilePath(QStringLiteral("heard.raw")), 0.3) > 0.01, 5000);
    QVERIFY(player_->Dialogs(*first_).isEmpty());
}

void TestGivenFiles::secondStartHandsItsFilesOver_andEndsQuietly() {
    QVERIFY(first_ && first_->state() == QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QProcess& second = player_->Start(environment(), {tone(QStringLiteral("later.ogg"))});
    QVERIFY(second.waitForFinished(PlayerCopy::ExitTimeoutMs));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(clock.elapsed() < 5000, "the second start waited for something");
    QTRY_VERIFY_WITH_TIMEOUT(!playingWindow(tone(QStringLiteral("later.ogg"))).isEmpty(), 5000);
    QVERIFY(player_->Dialogs(*first_).isEmpty());
}

void TestGivenFiles::secondStartWithoutTheBusSaysTheCopyRuns() {
    QProcessEnvironment noBus = environment();
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    QProcess& second = player_->Start(noBus, {tone(QStringLiteral("first.wav"))});
    QVERIFY(!player_->AwaitWindows(second).isEmpty());  // the message box carries the program's name
    QCOMPARE(player_->Dialogs(second).size(), 1);
    second.kill();
    second.waitForFinished();
}

// first.wav, the album's three files in the folder scanner's order (the link back up walked no
// further) and later.ogg; nothing of what was skipped.
void TestGivenFiles::closingKeepsEveryAddedRow() {
    const QStringList windows = player_->AwaitWindows(*first_, QStringLiteral(".* - Zarno"));
    QVERIFY(!windows.isEmpty());
    QVERIFY(desktop_->Close(windows.first()));
    QVERIFY(first_->waitForFinished(PlayerCopy::ExitTimeoutMs));
    QCOMPARE(first_->exitCode(), 0);
    const QByteArray rows = storedList();
    QStringList paths;
    for (const QByteArray& record : rows.split('\0'))
        paths << QFile::decodeName(record.split('\x01').value(4));
    const QStringList expected{tone(QStringLiteral("first.wav")), tone(QStringLiteral("album/a.flac")),
                               tone(QStringLiteral("album/b.mp3")), tone(QStringLiteral("album/inner/c.wav")),
                               tone(QStringLiteral("later.ogg"))};
    QCOMPARE(paths, expected);
}

QTEST_GUILESS_MAIN(TestGivenFiles)
#include "tst_given_files.moc"
