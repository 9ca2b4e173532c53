// The remote client library against loopback daemons of the test's own: the name taken from each
// read, junk lines, results and the beep, undoing, re-entrant callbacks and a flooding daemon.

#include "KestrumLibrary.h"
#include "LoopbackServers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

// Everything written to standard error while it lives, where the library's bell goes.
class StderrCapture {
public:
    // Redirects descriptor 2 itself, so output that bypasses the C and C++ streams is caught too.
    // The old target is duplicated first, because dup2 closes it.
    StderrCapture() {
        file_.open();
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    // Puts standard error back even when a failed QCOMPARE leaves the test before Take.
    ~StderrCapture() { Restore(); }

    QByteArray Take() {
        Restore();
        // The redirected descriptor shares the file's offset, which stands behind the captured
        // text, so reading has to go back to the start.
        file_.seek(0);
        return file_.readAll();
    }

private:
    // Runs from Take and again from the destructor; saved_ at -1 marks the work as done, so the
    // descriptor is not closed twice.
    void Restore() {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

// A loopback port with nothing listening on it.
int32_t ClosedPort() {
    // The system picks a free port for the server. The number is read before the server is
    // destroyed on return, which closes the port again.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

}  // namespace

// Each test connects a window of its own to a daemon of its own, and the names arrive in
// KestrumLibrary's static members while a waiting macro runs the event loop. Daemon and window are
// locals of the test, so they are gone by the time cleanup calls Un.
class tst_kestrum : public QObject {
    Q_OBJECT

private slots:
    // Show and Un call through the resolved pointers; a failure here skips the tests, which would
    // otherwise call null.
    void initTestCase() { QVERIFY2(kestrum.IsLoaded(), qPrintable(kestrum.ErrorString())); }
    // The recorder's state is static and outlives a test. onName has to be dropped as well, since
    // its lambdas capture locals of the test that set it.
    void init() {
        KestrumLibrary::names.clear();
        KestrumLibrary::allTerminated = true;
        KestrumLibrary::onName = nullptr;
    }
    // Runs after a failed test too, so no connection or hook carries over into the next one.
    void cleanup() { kestrum.Un(); }

    // A daemon line opens with a 16-digit code, a blank, a two-digit repeat count and a blank, 20
    // characters in all. The name starts right after them and runs to the next blank or the line
    // feed. Rows without a name still expect one callback, with an empty name.
    void nameOfEachRead_data() {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("daemon line") << QByteArray("000000000000f40b 00 KEY_PLAY remote1\n") << QByteArray("KEY_PLAY");
        QTest::newRow("repeat line") << QByteArray("000000000000f40b 1f KEY_PLAY remote1\n") << QByteArray("KEY_PLAY");
        // 1023 characters and the line feed make 1024 bytes, the longest line still accepted.
        QTest::newRow("longest line taken") << QByteArray("000000000000f40b 00 KEY_LONG r ").leftJustified(1023, 'r') + '\n'
                                            << QByteArray("KEY_LONG");
        QTest::newRow("two lines, first wins")
            << QByteArray("000000000000f40b 00 KEY_PLAY remote1\n000000000000f40c 00 KEY_STOP remote1\n")
            << QByteArray("KEY_PLAY");
        QTest::newRow("no remote name: line feed dropped") << QByteArray("000000000000f40b 00 KEY_OK\n") << QByteArray("KEY_OK");
        QTest::newRow("21 characters, no blank") << QByteArray("000000000000f40b 00 K") << QByteArray();
        QTest::newRow("20 characters") << QByteArray("000000000000f40b 00 ") << QByteArray();
        QTest::newRow("short line") << QByteArray("hello\n") << QByteArray();
        QTest::newRow("blank at 21: empty name") << QByteArray("000000000000f40b 00  remote1\n") << QByteArray();
        QTest::newRow("8-bit name kept byte for byte")
            << QByteArray("000000000000f40b 00 \xcf\xf3\xeb\xfc\xf2 r\n") << QByteArray("\xcf\xf3\xeb\xfc\xf2");
    }
    void nameOfEachRead() {
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, name);
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        daemon.Send(chunk);
        // Waits for the count and not for the name, since an empty name is a valid result in
        // several rows.
        QTRY_COMPARE(KestrumLibrary::names.size(), 1);
        QTest::qWait(50);  // a second callback for the same read would show by now
        QCOMPARE(KestrumLibrary::names, QByteArrayList{name});
        QVERIFY(KestrumLibrary::allTerminated);
    }

    // A line longer than any daemon line is junk: it is dropped whole, however many reads it
    // takes, and the line after it is read as usual.
    void junkLinesAreDroppedWhole_data() {
        QTest::addColumn<QByteArray>("junk");
        QTest::newRow("1 MB without blanks") << QByteArray(1 << 20, 'x') + '\n';
        QByteArray binary;
        // Byte value 10 is the line feed and is replaced by 0, so the 200,000 bytes stay one
        // single line.
        for (int i = 0; i < 200'000; ++i)
            binary += char(i % 256 == '\n' ? 0 : i % 256);
        QTest::newRow("binary, 200 kB") << binary + '\n';
        // 1024 characters and the line feed make 1025 bytes, one more than the longest line taken.
        // It starts like a proper line, so cutting it at the limit would report KEY_JUNK.
        QTest::newRow("one byte too long") << QByteArray("0000000000000009 00 KEY_JUNK r ").leftJustified(1024, 'j') + '\n';
    }
    void junkLinesAreDroppedWhole() {
        QFETCH(QByteArray, junk);
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        daemon.Send(junk + "0000000000000001 00 KEY_ONE r\n");
        QTRY_COMPARE(KestrumLibrary::names.size(), 1);
        // Gives pieces of the junk time to turn up as extra names after KEY_ONE.
        QTest::qWait(100);
        QCOMPARE(KestrumLibrary::names, QByteArrayList{"KEY_ONE"});
    }

    void results_data() {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("withWindow");
        QTest::addColumn<int>("port");  // 0: the server's
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("beeps");
        QTest::newRow("connected") << QByteArray("127.0.0.1") << true << true << 0 << 1 << false;
        QTest::newRow("unresolvable host") << QByteArray("no-such-host.invalid") << true << true << 0 << 0 << false;
        QTest::newRow("IPv6 address") << QByteArray("::1") << true << true << 0 << 0 << false;
        QTest::newRow("empty host") << QByteArray("") << true << true << 0 << 0 << false;
        QTest::newRow("nobody listening") << QByteArray("127.0.0.1") << false << true << 0 << 0 << false;
        // 70000 lies above 65535, the highest TCP port.
        QTest::newRow("port out of range") << QByteArray("127.0.0.1") << true << true << 70000 << 0 << false;
        // The one row that expects the bell: the daemon can be reached but there is no window. The
        // rows that fail to reach a daemon stay silent.
        QTest::newRow("reachable, no window to hook") << QByteArray("127.0.0.1") << true << false << 0 << 0 << true;
    }
    void results() {
        QFETCH(QByteArray, host);
        QFETCH(bool, listening);
        QFETCH(bool, withWindow);
        QFETCH(int, port);
        QFETCH(int, result);
        QFETCH(bool, beeps);
        LineServer daemon;
        QWidget window;
        if (port == 0)
            port = listening ? daemon.Port() : ClosedPort();
        StderrCapture stderrText;
        QCOMPARE(kestrum.Show(withWindow ? &window : nullptr, port, host), result);
        // Only the bell character counts; other text on standard error does not matter.
        QCOMPARE(stderrText.Take().contains('\a'), beeps);
        if (result == 0) {  // a failed set-up keeps no connection open
            // Lets the server accept what is pending first. Connected also gives 0 before a
            // connection was accepted, so the check could otherwise pass too early.
            QCoreApplication::processEvents();
            QTRY_COMPARE(daemon.Connected(), 0);
        }
    }

    void secondShowForSameWindowKeepsOneConnection() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // 2 means the window was already hooked; this call adds a probe but no second connection.
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 2);
        QTRY_COMPARE(daemon.Accepted(), 3);  // two probes and one connection
        QTRY_COMPARE(daemon.Connected(), 1);
        daemon.Send("000000000000f40b 00 KEY_PLAY remote1\n");
        QTRY_COMPARE(KestrumLibrary::names.size(), 1);
        QTest::qWait(50);
        // A window hooked twice would report the one line twice.
        QCOMPARE(KestrumLibrary::names.size(), 1);
    }

    void showForAnotherWindowMovesTheConnection() {
        LineServer daemon;
        QWidget first, second;
        QCOMPARE(kestrum.Show(&first, daemon.Port(), "127.0.0.1"), 1);
        QCOMPARE(kestrum.Show(&second, daemon.Port(), "127.0.0.1"), 1);
        QTRY_COMPARE(daemon.Connected(), 1);
        // Imitates an arrival at the window hooked before; it must no longer lead to a callback.
        // The event queue takes ownership of the event.
        QCoreApplication::postEvent(&first, new QEvent(QEvent::Type(KestrumArrivalEvent)));
        QTest::qWait(50);
        QVERIFY(KestrumLibrary::names.isEmpty());
        daemon.Send("000000000000f40b 00 KEY_PLAY remote1\n");
        QTRY_COMPARE(KestrumLibrary::names, QByteArrayList{"KEY_PLAY"});
    }

    void unTcpWithoutShowTcpIsHarmless() {
        kestrum.Un();
        kestrum.Un();
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        daemon.Send("000000000000f40b 00 KEY_PLAY remote1\n");
        QTRY_COMPARE(KestrumLibrary::names, QByteArrayList{"KEY_PLAY"});
    }

    void unTcpClosesAndUnhooks() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // Waits until the server sees the connection, so that the 0 expected after Un shows a real
        // close.
        QTRY_COMPARE(daemon.Connected(), 1);
        kestrum.Un();
        QTRY_COMPARE(daemon.Connected(), 0);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(KestrumArrivalEvent)));
        QTest::qWait(50);
        QVERIFY(KestrumLibrary::names.isEmpty());
        // The result is 1 and not 2, so Un also made the library forget the window.
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);  // a fresh connection
    }

    // The daemon's own arrival event with nothing to read still reports, with an empty name.
    void arrivalWithoutDataReportsEmptyName() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(KestrumArrivalEvent)));
        // A list with one empty name differs from an empty list: the callback did run.
        QTRY_COMPARE(KestrumLibrary::names, QByteArrayList{QByteArray()});
    }

    void daemonGoingAwayIsSilent() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // DropClients reaches only clients already accepted, so the connection has to be there
        // first.
        QTRY_COMPARE(daemon.Connected(), 1);
        daemon.DropClients();
        // Silence gives nothing to wait for, hence a fixed time. The close must not pass for an
        // arrival without data, which would report an empty name.
        QTest::qWait(200);
        QVERIFY(KestrumLibrary::names.isEmpty());
    }

    // A callback that runs the event loop, as the player's press delay does, is reached again.
    void nestedArrivalsReachTheCallback() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // Filled only while the first callback is still running, so it proves that KEY_TWO arrived
        // inside it and not after it returned.
        QByteArrayList seenInsideFirst;
        KestrumLibrary::onName = [&](const QByteArray& name) {
            // The nested call for KEY_TWO returns here; without this it would send and wait again.
            if (name != "KEY_ONE")
                return;
            daemon.Send("0000000000000002 00 KEY_TWO r\n");
            // On a timeout this macro leaves only the lambda, so seenInsideFirst stays empty and
            // the comparison at the end fails the test. The limit is shorter than the outer wait's
            // default of 5 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(KestrumLibrary::names.size(), 2, 2000);
            seenInsideFirst = KestrumLibrary::names;
        };
        daemon.Send("0000000000000001 00 KEY_ONE r\n");
        QTRY_COMPARE(seenInsideFirst, (QByteArrayList{"KEY_ONE", "KEY_TWO"}));
    }

    void unTcpInsideTheCallback() {
        LineServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // Takes down connection and hook while the library is still in the middle of delivering
        // the name; it has to return from the callback without needing either.
        KestrumLibrary::onName = [&](const QByteArray&) { kestrum.Un(); };
        daemon.Send("000000000000f40b 00 KEY_PLAY remote1\n");
        QTRY_COMPARE(KestrumLibrary::names.size(), 1);
        QTRY_COMPARE(daemon.Connected(), 0);
        daemon.Send("000000000000f40b 00 KEY_PLAY remote1\n");
        QTest::qWait(50);
        QCOMPARE(KestrumLibrary::names.size(), 1);
    }

    // A daemon writing without pause: names keep coming and timers keep running.
    void floodKeepsTheWindowResponsive() {
        FloodServer daemon;
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // The timer shares the thread with the library, so it ticks only when the event loop gets
        // its turn. A library that read until the connection was empty might not give it one, as
        // the flooder refills it at once.
        timer.start(10);
        QTest::qWait(1000);
        qInfo("%d timer ticks of 100, %lld names", ticks, qlonglong(KestrumLibrary::names.size()));
        // About 100 ticks fit into the second; asking for 20 leaves room for a slow machine.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        QVERIFY(KestrumLibrary::names.size() >= 100);
    }

private:
    // Loaded once for all tests. Its recorder is static because the library takes a plain function
    // pointer as callback.
    KestrumLibrary kestrum;
};

// The windows are widgets, which need the full QApplication this macro creates.
QTEST_MAIN(tst_kestrum)
#include "tst_kestrum.moc"
