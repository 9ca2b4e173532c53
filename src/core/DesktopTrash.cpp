#include "DesktopTrash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DesktopTrash {
namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

bool statOf(const QString& path, struct stat& info, bool follow = true) {
    return (follow ? ::stat(encoded(path).constData(), &info) : ::lstat(encoded(path).constData(), &info)) == 0;
}

// A trash folder with its files/ and info/ folders, made when missing (only the user may enter).
bool ready(const QString& trash) {
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (QFileInfo(folder).isDir())
            continue;
        if (::mkdir(encoded(folder).constData(), 0700) != 0)
            return false;
    }
    return true;
}

// The top of the file system holding `path`: the last folder up the tree on the same device.
QString topOf(const QString& path, dev_t device) {
    QString top = QFileInfo(path).absolutePath();
    for (QString up = QFileInfo(top).absolutePath(); up != top; up = QFileInfo(top).absolutePath()) {
        struct stat info;
        if (!statOf(up, info) || info.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// $topdir/.Trash/$uid when the administrator made $topdir/.Trash (a real folder with the sticky
// bit), else $topdir/.Trash-$uid.
QString topTrash(const QString& top) {
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat info;
    if (statOf(shared, info, false) && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (ready(mine))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return ready(own) ? own : QString();
}

struct Place {
    QString trash;
    QString recordedPath;  // absolute in the home trash, relative to the top elsewhere
};

Place placeFor(const QString& path, dev_t device) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    struct stat home;
    if (QDir().mkpath(dataHome) && statOf(dataHome, home) && home.st_dev == device) {
        const QString trash = dataHome + QStringLiteral("/Trash");
        return {ready(trash) ? trash : QString(), path};
    }
    const QString top = topOf(path, device);
    return {topTrash(top), QDir(top).relativeFilePath(path)};
}

// Claims a name in info/ by creating its record exclusively, so that two deletions never share
// one; "name", then "name.2", "name.3", ...
QString claimRecord(const QString& trash, const QString& name, const QByteArray& record) {
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name : name + QStringLiteral(".%1").arg(n);
        const QString info = trash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        const int fd = ::open(encoded(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = ::write(fd, record.constData(), size_t(record.size())) == record.size();
        if (::close(fd) == 0 && written)
            return candidate;
        QFile::remove(info);
        return {};
    }
    return {};
}

}  // namespace

bool Move(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    struct stat file;
    if (!statOf(absolute, file, false))
        return false;
    const Place place = placeFor(absolute, file.st_dev);
    if (place.trash.isEmpty())
        return false;
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(place.recordedPath, "/")
                              + "\nDeletionDate="
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
                              + "\n";
    const QString name = claimRecord(place.trash, QFileInfo(absolute).fileName(), record);
    if (name.isEmpty())
        return false;
    const QString target = place.trash + QStringLiteral("/files/") + name;
    if (::rename(encoded(absolute).constData(), encoded(target).constData()) == 0)
        return true;
    QFile::remove(place.trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    return false;
}

}  // namespace DesktopTrash
