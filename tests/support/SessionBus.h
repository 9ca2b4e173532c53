#pragma once
// A private session bus for a test: a real dbus-daemon started on a fresh address and stopped with
// the object, so tests never touch the user's bus and parallel tests never meet.

#include <QProcess>
#include <QString>

class SessionBus {
public:
    SessionBus() {
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // what the daemon complains of shows in the log
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~SessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The bus's address for DBUS_SESSION_BUS_ADDRESS; empty when the daemon did not start.
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};
