// The built player started as a user starts it: copied into a folder of its own and run on an
// X desktop with a window manager, closed through the window manager's close command.
#include "DesktopSession.h"
#include "INI.h"
#include "PlayerCopy.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

#include <csignal>

// QtTest calls init() and cleanup() around each test function, and around each data row of one, so
// each run has a fresh program folder without settings. The desktop is started once and shared by
// them all.
class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstStartMakesDataFolders_closingSavesSettings();
    void secondCopyTellsItIsRunning_andSavesNothing();
    void signalEndsInOrder_data();
    void signalEndsInOrder();
    void exitWaitsForQtHelperThreads_data();
    void exitWaitsForQtHelperThreads();

private:
    QString settingsPath() const { return player_->SettingsPath(); }

    // Declared before player_, and so destroyed after it: PlayerCopy keeps a reference to the
    // desktop.
    std::unique_ptr<DesktopSession> desktop_;
    std::unique_ptr<PlayerCopy> player_;
};

void TestEndToEnd::initTestCase() {
    bool missing = false;
    const QString problem = StartPlayerDesktop(desktop_, &missing);
    // Tested before the reason, which is filled in both cases. A skip in initTestCase() skips all
    // the test functions, while a desktop that is installed but does not start fails them.
    if (missing)
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestEndToEnd::init() {
    player_ = std::make_unique<PlayerCopy>(*desktop_);
    QVERIFY(player_->Prepare());
}

// Destroying the copy kills its processes, so a test that fails halfway leaves no player running
// on the shared desktop for the next one.
void TestEndToEnd::cleanup() { player_.reset(); }

void TestEndToEnd::cleanupTestCase() { desktop_.reset(); }

void TestEndToEnd::firstStartMakesDataFolders_closingSavesSettings() {
    QProcess& program = player_->Start();
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const QStringList windows = player_->AwaitWindows(program);
    QCOMPARE(windows.size(), 1);

    const QDir folder(player_->Folder());
    QVERIFY(folder.exists(QStringLiteral("Data")));
    QVERIFY(folder.exists(QStringLiteral("Data/PlayList")));
    QVERIFY2(!QFile::exists(settingsPath()), "settings are written when the window closes, not before");

    QVERIFY(desktop_->Close(windows.first()));
    QVERIFY2(program.waitForFinished(PlayerCopy::ExitTimeoutMs), "the program did not end after its window was closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // The fallback is a text that no check below accepts: it differs from "0", and toInt() turns
    // it into 0, which is not greater than 0. A key that was never written therefore fails instead
    // of passing as a default.
    const auto stored = [&](const char* section, const QString& key) {
        return INI::ReadSetting(settingsPath(), QLatin1String(section), key, QStringLiteral("<absent>"));
    };
    for (int key = 5; key <= 8; ++key)
        QVERIFY2(stored("ColumnWidth", QString::number(key)).toInt() > 0,
                 qPrintable(QStringLiteral("no window geometry under key %1").arg(key)));
    // Key 4 holds the window state, 0 being the normal one; tst_entry checks how the stored values
    // are restored.
    QCOMPARE(stored("ColumnWidth", QStringLiteral("4")), QStringLiteral("0"));
    QCOMPARE(stored("x_list", QStringLiteral("PanelInfo")), QStringLiteral("0"));
}

void TestEndToEnd::secondCopyTellsItIsRunning_andSavesNothing() {
    QProcess& first = player_->Start();
    QVERIFY2(first.waitForStarted(), qPrintable(first.errorString()));
    const QStringList mainWindows = player_->AwaitWindows(first);
    QCOMPARE(mainWindows.size(), 1);

    // Started from the same folder as the first. PlayerCopy stores its processes through pointers,
    // so the reference `first` stays valid when this one is added.
    QProcess& second = player_->Start();
    QVERIFY2(second.waitForStarted(), qPrintable(second.errorString()));
    const QStringList messages = player_->AwaitWindows(second);
    QCOMPARE(messages.size(), 1);
    // The message has the same title as the main window, so finding a window by title does not yet
    // prove a refusal; its type tells the two apart.
    const QString type = desktop_->WindowType(messages.first());
    QVERIFY2(type.startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")),
             qPrintable(QStringLiteral("the second copy showed a window of type ") + type));
    QCOMPARE(second.state(), QProcess::Running);  // the message waits for the user

    desktop_->PressKey(messages.first(), QStringLiteral("Return"));
    QVERIFY2(second.waitForFinished(PlayerCopy::ExitTimeoutMs), "the second copy did not end after its message was dismissed");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The first copy is still open and saves only when it closes, so a settings file found here
    // could only come from the second.
    QVERIFY2(!QFile::exists(settingsPath()), "the second copy wrote settings");
    QCOMPARE(first.state(), QProcess::Running);
    // The ids are compared, not just their number, so a main window that was closed and made anew
    // would fail too.
    QCOMPARE(desktop_->VisibleWindows(first.processId(), PlayerCopy::WindowTitle), mainWindows);
}

void TestEndToEnd::signalEndsInOrder_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A logout, kill or Ctrl+C ends the program as its own close does: settings saved, exit code 0.
void TestEndToEnd::signalEndsInOrder() {
    QFETCH(int, signal);
    QProcess& program = player_->Start();
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QCOMPARE(player_->AwaitWindows(program).size(), 1);
    // With no file before the signal, the one found at the end must have been written on the way
    // out.
    QVERIFY(!QFile::exists(settingsPath()));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY2(program.waitForFinished(PlayerCopy::ExitTimeoutMs), "the program did not end on the signal");
    // QProcess reports a process that a signal killed as CrashExit, so NormalExit shows that the
    // program caught the signal and ended by itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QFile::exists(settingsPath()), "the signal's end saved no settings");
}

// A library to preload into the player, after the sanitizer runtime this test runs with, if any:
// that runtime must come first in a sanitized program.
static QString preloadAfterSanitizer(const QString& library) {
    // A line of this process's memory map ends with the mapped file's path, and the first slash on
    // the line begins it. A line ending in /usr/lib/libasan.so gives "/usr/lib/libasan.so:"
    // followed by the library, and the loader takes the entries of LD_PRELOAD in that order.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray& line : maps.readAll().split('\n'))
            if (line.contains("/libasan.so"))
                return QString::fromLocal8Bit(line.mid(line.indexOf('/'))) + QLatin1Char(':') + library;
    return library;
}

// Each of Qt's helper threads, held at its end until Qt Core deletes its thread-data key, is gone
// before the program lets Qt Core do so: the thread's data is freed at exit, not left behind. The
// player has the bus's, the image pool's and the X reader's; the test program has QtTest's watchdog
// and the file dialogs' folder reader.
void TestEndToEnd::exitWaitsForQtHelperThreads_data() {
    QTest::addColumn<bool>("player");
    QTest::addColumn<QString>("thread");
    // ThreadEndHold.cpp cuts the name a thread gives itself to 15 characters and compares it with
    // the whole of this text, so a longer entry would never match: "QFileInfoGatherer" has 17 and
    // must be given as "QFileInfoGather".
    QTest::newRow("session bus") << true << QStringLiteral("QDBusConnection");
    QTest::newRow("image pool") << true << QStringLiteral("Thread (pooled)");
    QTest::newRow("X events") << true << QStringLiteral("QXcbEventQueue");
    QTest::newRow("test watchdog") << false << QStringLiteral("QtTest Watchdog");
    QTest::newRow("folder reader") << false << QStringLiteral("QFileInfoGather");
}

void TestEndToEnd::exitWaitsForQtHelperThreads() {
    QFETCH(bool, player);
    QFETCH(QString, thread);
    // The hold library appends to this file. As the folder is new for each data row, no lines of
    // an earlier row can be read here.
    const QString report = QDir(player_->Folder()).filePath(QStringLiteral("thread-hold.txt"));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("LD_PRELOAD"), preloadAfterSanitizer(QStringLiteral(THREAD_END_HOLD)));
    extra.insert(QStringLiteral("THREAD_HOLD_REPORT"), report);
    extra.insert(QStringLiteral("THREAD_HOLD_NAME"), thread);
    if (player) {
        QProcess& program = player_->Start(extra);
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QCOMPARE(player_->AwaitWindows(program).size(), 1);
        // SIGTERM makes the player end in order, as signalEndsInOrder() checks, so its exit passes
        // through the destructors that stop the helper threads.
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        QVERIFY2(program.waitForFinished(PlayerCopy::ExitTimeoutMs), "the program did not end on the signal");
        QCOMPARE(program.exitCode(), 0);
    } else {
        // The probe needs no program folder, so it is run directly, with this test's own
        // environment plus the three hold variables. It ends by itself once its test function is
        // done; if it hangs, the QProcess destructor kills it.
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(QTEST_EXIT_PROBE), {});
        QVERIFY2(probe.waitForFinished(PlayerCopy::ExitTimeoutMs), "the test program did not end");
        QCOMPARE(probe.exitCode(), 0);
    }

    // The file is created by the first report, as a hold starts, so a missing file means that no
    // thread of that name came to its end under the hold.
    QFile held(report);
    QVERIFY2(held.open(QIODevice::ReadOnly), "the thread was never held: the program started none");
    const QList<QByteArray> lines = held.readAll().split('\n');
    // When the program waits for its thread, the hold runs out after 300 ms, the key is deleted
    // later and the file has "holding" alone. When it does not wait, the key goes during the hold
    // and "outlived" follows.
    QVERIFY2(!lines.contains("outlived"), "Qt Core deleted its thread-data key while the held thread still ran");
    QVERIFY(lines.contains("holding"));
}

// No GUI application is needed: the windows belong to the player's processes, and this one only
// drives them.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
