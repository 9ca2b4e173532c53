#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace AtomicFile {
namespace {

// The temporary file of a replace of "name" is ".name.zarno-" followed by six random letters or
// digits: hidden, and marked as this program's, so a leftover of an interrupted replace is told
// apart from the user's own files.
constexpr char TemporaryMark[] = ".zarno-";
constexpr int RandomLength = 6;

QString temporaryName(const QString& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < RandomLength; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return QLatin1Char('.') + name + QLatin1String(TemporaryMark) + random;
}

// Names of this program's temporary files for names matching `namePattern`; with `older`, also
// the "name." plus six letters or digits that earlier versions (through QSaveFile) left.
QRegularExpression leftoverPattern(const QString& namePattern, bool older) {
    const QString ours = QStringLiteral("\\.(?:%1)%2").arg(namePattern, QRegularExpression::escape(QLatin1String(TemporaryMark)));
    const QString theirs = QStringLiteral("|(?:%1)\\.").arg(namePattern);
    return QRegularExpression(QStringLiteral("^(?:%1%2)[A-Za-z0-9]{%3}$").arg(ours, older ? theirs : QString()).arg(RandomLength));
}

void removeMatching(const QString& folder, const QRegularExpression& pattern) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

// A file is read-only when this process may not write it or when its owner's write bit is
// clear. The second test matters for root, who may write any file: a user who marks a file
// read-only expects it to stay as it is, as the read-only mark does on other platforms. The
// folder being writable is not enough, since a rename would replace the file regardless.
bool isReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !info.permission(QFileDevice::WriteOwner));
}

// An open descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

bool writeAll(int descriptor, const QByteArray& content) {
    const char* next = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// The content written and synced, the mode set (open narrows it by the umask).
bool fill(int file, const QByteArray& content, mode_t mode) {
    return writeAll(file, content) && ::fchmod(file, mode) == 0 && ::fsync(file) == 0;
}

// Gives the unnamed file `file` the name `name` in `folder`: through /proc, or with
// AT_EMPTY_PATH where /proc is not mounted.
bool nameUnnamedFile(int file, int folder, const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file);
    if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return ::linkat(file, "", folder, name.constData(), AT_EMPTY_PATH) == 0;
}

// Puts the new content in `folder` under the name `temporary`. Where the file system has
// O_TMPFILE the file is written unnamed and named only once complete, so a crash while writing
// leaves nothing behind; elsewhere it is written under that name.
bool writeTemporary(int folder, const QByteArray& temporary, const QByteArray& content, mode_t mode) {
    const Descriptor unnamed(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (unnamed.valid())
        return fill(unnamed.get(), content, mode) && nameUnnamedFile(unnamed.get(), folder, temporary);
    if (errno != EOPNOTSUPP && errno != EISDIR)
        return false;
    const Descriptor named(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!named.valid())
        return false;
    if (fill(named.get(), content, mode))
        return true;
    ::unlinkat(folder, temporary.constData(), 0);
    return false;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

bool Replace(const QString& path, const QByteArray& content) {
    const QFileInfo info(path);
    if (isReadOnlyFile(path) || info.isDir())
        return false;
    const Descriptor folder(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return false;
    // What an interrupted replace of this file left goes first.
    removeMatching(info.absolutePath(), leftoverPattern(QRegularExpression::escape(info.fileName()), false));

    const QByteArray name = QFile::encodeName(info.fileName());
    struct stat existing {};
    const bool exists = ::fstatat(folder.get(), name.constData(), &existing, 0) == 0;
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    const QByteArray temporary = QFile::encodeName(temporaryName(info.fileName()));
    if (!writeTemporary(folder.get(), temporary, content, mode))
        return false;
    if (::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return false;
    }
    ::fsync(folder.get());  // the rename itself reaches the disk
    return true;
}

void RemoveLeftovers(const QString& folder, const QStringList& suffixes) {
    QStringList escaped;
    for (const QString& suffix : suffixes)
        escaped << QRegularExpression::escape(QLatin1Char('.') + suffix);
    removeMatching(folder, leftoverPattern(QStringLiteral(".+(?:%1)").arg(escaped.join(QLatin1Char('|'))), true));
}

}  // namespace AtomicFile
