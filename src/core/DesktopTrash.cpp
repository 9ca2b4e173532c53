#include "DesktopTrash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DesktopTrash {
namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

bool statOf(const QString& path, struct stat& info, bool follow = true) {
    return (follow ? ::stat(encoded(path).constData(), &info) : ::lstat(encoded(path).constData(), &info)) == 0;
}

// Whether `folder` is a real folder (not a link) of this user, and, where others can write
// beside it (`shared`), one nobody else may enter: a folder made in advance by someone else must
// not receive the files.
bool ownFolder(const QString& folder, bool shared) {
    struct stat info;
    return statOf(folder, info, false) && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
           && (!shared || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0);
}

// A trash folder with its files/ and info/ folders, made when missing (only the user may enter).
bool ready(const QString& trash, bool shared) {
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (::mkdir(encoded(folder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!ownFolder(folder, shared))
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
        if (ready(mine, true))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return ready(own, true) ? own : QString();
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
        return {ready(trash, false) ? trash : QString(), path};
    }
    const QString top = topOf(path, device);
    return {topTrash(top), QDir(top).relativeFilePath(path)};
}

enum class Claim { Made, Taken, Failed };

// Creates the record `info` exclusively, so that two deletions never share a name.
Claim writeRecord(const QString& info, const QByteArray& record) {
    const int fd = ::open(encoded(info).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? Claim::Taken : Claim::Failed;
    const bool written = ::write(fd, record.constData(), size_t(record.size())) == record.size();
    if (::close(fd) == 0 && written)
        return Claim::Made;
    QFile::remove(info);
    return Claim::Failed;
}

// Claims a name ("name", then "name.2", "name.3", ...) by its record, then moves the file under
// it without ever replacing a file already in the trash.
bool moveUnderFreeName(const QString& absolute, const QString& trash, const QByteArray& record) {
    const QString name = QFileInfo(absolute).fileName();
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name : name + QStringLiteral(".%1").arg(n);
        const QString info = trash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        const Claim claim = writeRecord(info, record);
        if (claim == Claim::Taken)
            continue;
        if (claim == Claim::Failed)
            return false;
        const QString target = trash + QStringLiteral("/files/") + candidate;
        if (::renameat2(AT_FDCWD, encoded(absolute).constData(), AT_FDCWD, encoded(target).constData(), RENAME_NOREPLACE)
            == 0)
            return true;
        const int error = errno;
        QFile::remove(info);
        if (error != EEXIST)  // a stray file of that name in files/: the next name
            return false;
    }
    return false;
}

}  // namespace

bool Move(const QString& path) {
    // The folder resolved, so that the file system's top is found from where the file really is;
    // the file itself is not resolved (a link goes to the trash as a link).
    const QFileInfo given(path);
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const QString absolute = folder + QLatin1Char('/') + given.fileName();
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
    return moveUnderFreeName(absolute, place.trash, record);
}

}  // namespace DesktopTrash
