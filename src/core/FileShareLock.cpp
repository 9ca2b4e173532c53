#include "FileShareLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileShareLock::FileShareLock(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    // Non-blocking: a file another process holds exclusively is simply not shared.
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

FileShareLock::~FileShareLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);  // closing the only descriptor releases the lock
}
