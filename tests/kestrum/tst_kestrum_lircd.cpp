// The remote client library against a real LIRC daemon: lircd in the foreground with a remote of
// the test's own, the hardware-free "file" driver, and presses simulated with irsend.

#include "KestrumLibrary.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char RemoteName[] = "zarno_test";

constexpr char RemoteDefinition[] = R"(begin remote
  name  zarno_test
  bits  16
  eps   30
  aeps  100
  one   0 0
  zero  0 0
  gap   100000
  begin codes
    KEY_PLAY        0xF40B
    KEY_VOLUMEUP    0xF40C
  end codes
end remote
)";

// One lircd listening on a free loopback port, its files in a temporary folder of its own.
class LircDaemon {
public:
    ~LircDaemon() {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(1000);
    }

    // Starts the daemon and waits until it accepts on its port; otherwise says why not.
    QString Start() {
        if (!WriteFile("remote.conf", RemoteDefinition) || !WriteFile("options.conf", ""))
            return QStringLiteral("cannot write the daemon's files");
        port_ = FreePort();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStandardPaths::findExecutable("lircd"),
                       {"--options-file=" + Path("options.conf"), "--nodaemon", "--driver=file",
                        "--device=/dev/null", "--output=" + Path("lircd.socket"),
                        "--pidfile=" + Path("lircd.pid"), "--logfile=" + Path("lircd.log"),
                        QStringLiteral("--listen=127.0.0.1:%1").arg(port_), "--allow-simulate",
                        Path("remote.conf")});
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (process_.state() == QProcess::NotRunning)
                return "lircd stopped: " + process_.readAll() + Log();
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            if (probe.waitForConnected(100))
                return {};
            QTest::qWait(100);
        }
        return "lircd does not listen: " + Log();
    }

    int32_t Port() const { return port_; }

    // Simulates one press of button with the given code and repeat count.
    bool Press(const char* code, const char* repeat, const char* button) {
        const QString line = QStringLiteral("%1 %2 %3 %4").arg(code, repeat, button, RemoteName);
        return QProcess::execute("irsend", {"-d", Path("lircd.socket"), "SIMULATE", line}) == 0;
    }

private:
    QString Path(const char* name) const { return folder_.filePath(name); }
    QString Log() const {
        QFile log(Path("lircd.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }
    bool WriteFile(const char* name, const char* text) const {
        QFile file(Path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
    }
    static int32_t FreePort() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        return server.serverPort();
    }

    QTemporaryDir folder_;
    QProcess process_;
    int32_t port_ = 0;
};

}  // namespace

class tst_kestrum_lircd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(kestrum.IsLoaded(), qPrintable(kestrum.ErrorString()));
        if (QStandardPaths::findExecutable("lircd").isEmpty() || QStandardPaths::findExecutable("irsend").isEmpty())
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
