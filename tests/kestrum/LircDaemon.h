#pragma once
// A real LIRC daemon for the remote tests: lircd in the foreground with a remote of the tests' own,
// the hardware-free "file" driver and /dev/null as device, its socket, pid and log files in a
// temporary folder of its own, listening on a free loopback port; presses are simulated with
// irsend.

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// One lircd listening on a free loopback port, its files in a temporary folder of its own.
class LircDaemon {
public:
    // The remote the daemon knows, with its buttons.
    static constexpr char RemoteName[] = "zarno_test";

    static constexpr char RemoteDefinition[] = R"(begin remote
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
    KEY_VOLUMEDOWN  0xF40D
  end codes
end remote
)";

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

// True when lircd and irsend are installed (Debian package lirc).
inline bool LircInstalled() {
    return !QStandardPaths::findExecutable("lircd").isEmpty() && !QStandardPaths::findExecutable("irsend").isEmpty();
}
