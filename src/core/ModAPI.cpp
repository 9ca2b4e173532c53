#include "ModAPI.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ModAPI {

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString FolderPart(const QString& path) {
    return path.left(path.lastIndexOf(Separator) + 1);
}

QString ParentFolderName(const QString& path) {
    const QStringList parts = path.split(Separator);
    return parts.size() < 3 ? QString() : parts.at(parts.size() - 2);
}

QString WithTrailingSlash(const QString& path) {
    return path.endsWith(Separator) ? path : path + Separator;
}

QString ExtensionLower(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

QString LastPart(const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return {};
    const qsizetype at = text.lastIndexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

namespace {

// True when another open descriptor (of this or any process) holds a flock() lock on the file.
bool HasConflictingFlock(int descriptor) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        ::flock(descriptor, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

// True when another process holds a POSIX record lock (fcntl, lockf) on any part of the file.
// F_GETLK only asks; it takes nothing and never waits.
bool HasConflictingRecordLock(int descriptor) {
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file
    return ::fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

bool IsFileLocked(const QString& path) {
    // O_NONBLOCK keeps the probe from hanging on a FIFO; it does not change regular files.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    const bool locked = HasConflictingFlock(descriptor) || HasConflictingRecordLock(descriptor);
    ::close(descriptor);
    return locked;
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLocal8Bit(content);
}

}  // namespace ModAPI
