#include "FileHandOver.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QTimer>

namespace {
const QString ObjectPath = QStringLiteral("/org/zarno/Zarno");
const QString Interface = QStringLiteral("org.zarno.Zarno");

// A bus name element may not start with a digit, hence the letter before the hash.
QString busName(const QString& instanceFolder) {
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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots |
                                                                        QDBusConnection::ExportNonScriptableSlots))
        return false;
    registered_ = bus.interface()->registerService(name_, QDBusConnectionInterface::DontQueueService).value() ==
                  QDBusConnectionInterface::ServiceRegistered;
    if (!registered_)
        bus.unregisterObject(ObjectPath);
    return registered_;
}

void FileHandOver::AddFiles(const QStringList& paths) {
    QTimer::singleShot(0, this, [this, paths] { addAndPlay_(paths); });
}

bool FileHandOver::Send(const QString& instanceFolder, const QStringList& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(busName(instanceFolder), ObjectPath, Interface,
                                                       QStringLiteral("AddFiles"));
    call << paths;
    return bus.call(call, QDBus::Block, ReplyTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
