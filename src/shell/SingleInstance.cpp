#include "SingleInstance.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& dataFolder) {
    QDir().mkpath(dataFolder);
    const QByteArray lockPath = QFile::encodeName(dataFolder + QStringLiteral("/Zarno.lock"));
    descriptor_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        return;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        first_ = (errno != EWOULDBLOCK);
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}
