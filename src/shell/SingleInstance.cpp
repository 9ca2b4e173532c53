/*
 * Opens the program folder, or a substitute file, and tries to lock the descriptor without
 * waiting. The open descriptor carries the lock, so the object must live as long as the running
 * copy.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The stand-in lock file for a program folder that cannot be opened.
QString runtimeLockPath(const QString& programFolder) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // Hashing the absolute path gives a name without slashes that is the same whether the folder
    // was passed as relative or absolute.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(QDir(programFolder).absolutePath()),
                                                    QCryptographicHash::Sha1).toHex();
    return runtime + QStringLiteral("/zarno-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}
}  // namespace

SingleInstance::SingleInstance(const QString& programFolder) {
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and holding the
    // lock on.
    descriptor_ = ::open(QFile::encodeName(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0)
        descriptor_ = ::open(QFile::encodeName(runtimeLockPath(programFolder)).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0)
        return;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        first_ = (errno != EWOULDBLOCK);
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}
