#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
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

bool isRandomTail(QStringView tail) {
    return tail.size() == RandomLength && std::all_of(tail.begin(), tail.end(), [](QChar c) {
               return c.unicode() < 0x80 && std::isalnum(c.unicode());
           });
}

// Whether `name` is a temporary file of this program for a file name `isFile` accepts: "." plus
// that name plus the mark plus the random part; with `older`, also the name plus "." plus six
// letters or digits that earlier versions (through QSaveFile) left.
template <typename FileTest>
bool isLeftover(QStringView name, FileTest isFile, bool older) {
    if (name.size() <= RandomLength || !isRandomTail(name.last(RandomLength)))
        return false;
    const QStringView head = name.chopped(RandomLength);
    const QLatin1String mark(TemporaryMark);
    if (head.size() > mark.size() + 1 && head.startsWith(u'.') && head.endsWith(mark) &&
        isFile(head.sliced(1, head.size() - 1 - mark.size())))
        return true;
    return older && head.endsWith(u'.') && isFile(head.chopped(1));
}

template <typename LeftoverTest>
void removeMatching(const QString& folder, LeftoverTest leftover) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (leftover(name))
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
    const QString fileName = info.fileName();
    removeMatching(info.absolutePath(), [&](QStringView candidate) {
        return isLeftover(candidate, [&](QStringView file) { return file == fileName; }, false);
    });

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
    // A file of the program's own: a name, a dot and one of the suffixes.
    const auto isOwnFile = [&](QStringView file) {
        return std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& suffix) {
            return file.size() > suffix.size() + 1 && file.endsWith(suffix) && file[file.size() - suffix.size() - 1] == u'.';
        });
    };
    removeMatching(folder, [&](QStringView candidate) { return isLeftover(candidate, isOwnFile, true); });
}

}  // namespace AtomicFile
