/*
 * Carries file paths from a second start to the running copy by a D-Bus method call. Both sides
 * compute the same bus name from the instance folder: Register claims it and exports AddFiles,
 * while Send calls that name and retries until it appears or the wait runs out.
 */
#include "FileHandOver.h"

#include "BusPresence.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QTimer>

namespace {
const QString ObjectPath = QStringLiteral("/org/zarno/Zarno");
const QString Interface = QStringLiteral("org.zarno.Zarno");

// A bus name element may not start with a digit, hence the letter before the hash.
QString busName(const QString& instanceFolder) {
    // The path is made absolute but symbolic links are not resolved, so both copies must reach the
    // folder by the same path to get the same name.
    const QByteArray key = QCryptographicHash::hash(QDir(instanceFolder).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha256).toHex().left(24);
    return Interface + QStringLiteral(".f") + QString::fromLatin1(key);
}
}  // namespace

FileHandOver::FileHandOver(const QString& instanceFolder, std::function<void(const QStringList&)> addAndPlay,
                           QObject* parent)
    : QObject(parent), name_(busName(instanceFolder)), addAndPlay_(std::move(addAndPlay)) {}

FileHandOver::~FileHandOver() {
    if (!registered_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(name_);
}

bool FileHandOver::Register() {
    if (!SessionBusAdvertised())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the name is claimed, so a sender that finds the name also
    // finds AddFiles behind it.
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots |
                                                                        QDBusConnection::ExportNonScriptableSlots))
        return false;
    // Without queueing, a name already owned gives a failure at once instead of a place in line;
    // the export is then taken back below.
    registered_ = bus.interface()->registerService(name_, QDBusConnectionInterface::DontQueueService).value() ==
                  QDBusConnectionInterface::ServiceRegistered;
    if (!registered_)
        bus.unregisterObject(ObjectPath);
    return registered_;
}

void FileHandOver::AddFiles(const QStringList& paths) {
    // The zero timer runs once control is back in the event loop, after this slot has returned.
    // With this object as its context, it is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this, paths] { addAndPlay_(paths); });
}

bool FileHandOver::Send(const QString& instanceFolder, const QStringList& paths) {
    if (!SessionBusAdvertised())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(busName(instanceFolder), ObjectPath, Interface,
                                                       QStringLiteral("AddFiles"));
    call << paths;
    // A copy that holds the lock but is still building its window has no name on the bus yet.
    const QDeadlineTimer deadline(StartWaitMs);
    for (;;) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, ReplyTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        // Only an unowned name is worth a retry. After a timeout the call may already have
        // arrived, and sending it again could add the files twice. The deadline is checked between
        // calls, so a last call begun near 5 s can stretch the whole wait to about 15 s.
        if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") || deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}
