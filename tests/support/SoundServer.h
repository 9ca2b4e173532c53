#pragma once
// A private PulseAudio server for a test: a real daemon on its own socket in a temporary folder,
// playing into a null sink whose monitor the test records with parec. Stopped with the object, so
// tests never touch the user's sound server and parallel tests never meet.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

class SoundServer {
public:
    static constexpr int Rate = 44100;

    SoundServer() {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() || !folder_.isValid())
            return;
        QFile script(folder_.filePath(QStringLiteral("server.pa")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral(".fail\n"
                                    "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                    "load-module module-null-sink sink_name=null rate=%2\n"
                                    "set-default-sink null\n")
                         .arg(socketPath())
                         .arg(Rate)
                         .toUtf8());
        script.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        daemon_.setProcessEnvironment(environment);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // As root a per-user daemon still runs; it only warns.
        daemon_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--system=false"), QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(),
                       QStringLiteral("--log-level=error")});
        if (!daemon_.waitForStarted())
            return;
        for (int tries = 0; tries < 100 && !QFile::exists(socketPath()); ++tries)
            QTest::qWait(50);
        running_ = QFile::exists(socketPath());
    }
    ~SoundServer() {
        monitor_.kill();
        monitor_.waitForFinished();
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return running_; }
    // For PULSE_SERVER: where clients find this server.
    QString Address() const { return QStringLiteral("unix:") + socketPath(); }

    // Starts recording the null sink's monitor afresh: 16-bit stereo at Rate.
    bool StartRecording() {
        monitor_.kill();
        monitor_.waitForFinished();
        pending_.clear();
        heard_.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), Address());
        monitor_.setProcessEnvironment(environment);
        monitor_.start(QStringLiteral("parec"),
                       {QStringLiteral("--device=null.monitor"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=2"),
                        QStringLiteral("--latency-msec=10")});
        return monitor_.waitForStarted();
    }
    // Everything the monitor heard since StartRecording, as left-channel samples.
    const std::vector<qint16>& Heard() {
        const QByteArray bytes = monitor_.readAllStandardOutput();
        pending_ += bytes;
        const qsizetype frames = pending_.size() / 4;
        for (qsizetype i = 0; i < frames; ++i) {
            qint16 left = 0;
            std::memcpy(&left, pending_.constData() + i * 4, sizeof left);
            heard_.push_back(left);
        }
        pending_.remove(0, frames * 4);
        return heard_;
    }

private:
    QString socketPath() const { return folder_.filePath(QStringLiteral("native")); }

    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess monitor_;
    bool running_ = false;
    QByteArray pending_;
    std::vector<qint16> heard_;
};
