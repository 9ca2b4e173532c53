// The remote client library against a real LIRC daemon: lircd in the foreground with a remote of
// the test's own, the hardware-free "file" driver, and presses simulated with irsend.

#include "KestrumLibrary.h"
#include "LircDaemon.h"

#include <QTest>
#include <QWidget>

#include <algorithm>

class tst_kestrum_lircd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(kestrum.IsLoaded(), qPrintable(kestrum.ErrorString()));
        if (!LircInstalled())
            QSKIP("lircd and irsend are not installed (Debian package lirc)");
    }
    void init() { KestrumLibrary::names.clear(); }
    void cleanup() { kestrum.Un(); }

    void pressesReachTheCallback() {
        LircDaemon daemon;
        const QString failure = daemon.Start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "127.0.0.1"), 1);
        // lircd takes in a new listener in its own time: a press that comes before that is
        // broadcast to nobody. Press until the first one arrives, then every press must.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QVERIFY(daemon.Press("000000000000f40b", "00", "KEY_PLAY"));
            if (QTest::qWaitFor([] { return !KestrumLibrary::names.isEmpty(); }, 250))
                break;
        }
        QTRY_VERIFY(!KestrumLibrary::names.isEmpty());
        QVERIFY(std::all_of(KestrumLibrary::names.cbegin(), KestrumLibrary::names.cend(),
                            [](const QByteArray& name) { return name == "KEY_PLAY"; }));
        KestrumLibrary::names.clear();
        QVERIFY(daemon.Press("000000000000f40c", "01", "KEY_VOLUMEUP"));
        QTRY_COMPARE(KestrumLibrary::names, QByteArrayList{"KEY_VOLUMEUP"});
    }

    void unTcpStopsThePresses() {
        LircDaemon daemon;
        const QString failure = daemon.Start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QWidget window;
        QCOMPARE(kestrum.Show(&window, daemon.Port(), "localhost"), 1);
        kestrum.Un();
        QVERIFY(daemon.Press("000000000000f40b", "00", "KEY_PLAY"));
        QTest::qWait(200);
        QVERIFY(KestrumLibrary::names.isEmpty());
    }

private:
    KestrumLibrary kestrum;
};

QTEST_MAIN(tst_kestrum_lircd)
#include "tst_kestrum_lircd.moc"
