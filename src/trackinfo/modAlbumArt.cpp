#include "modAlbumArt.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QScopeGuard>
#include <optional>

namespace modAlbumArt {

qint32 TagVersion = 0;
qint32 FoundFrameSize = 0;
qint32 FoundFrameOffset = 0;
qint32 UnsyncDataLength = 0;

namespace {

constexpr int JpegQuality = 90;
constexpr qint64 MaxTagSize = (1 << 28) - 1;
// An empty version 2.3 tag, put in front of a file that has none.
constexpr char NewTagHeader[TagHeaderLength] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
// Header flags this module cannot rewrite around: tag-wide unsynchronisation, and the extended
// header (version 2.3 and later) or compression (version 2.2).
constexpr uchar UnwalkableFlags = 0xC0;

// Tag length of a file start; sets TagVersion even when the length cannot be computed.
qint32 GetTagLength(QByteArrayView fileStart) {
    int version = 0;
    const auto keepVersion = qScopeGuard([&] { TagVersion = version; });
    return TagLengthOf(fileStart, version);
}

// The tag's bytes after the header, as far as the file holds them.
QByteArrayView TagOf(QByteArrayView fileStart, qint32 tagLength) {
    const qint64 end = qMin<qint64>(tagLength, fileStart.size());
    return end > TagHeaderLength ? fileStart.sliced(TagHeaderLength, end - TagHeaderLength)
                                 : QByteArrayView();
}

// The tag header and the tag's bytes; nullopt when the file cannot be opened.
std::optional<QByteArray> ReadFileStart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(TagHeaderLength);
    const qint64 tagLength = GetTagLength(bytes);
    const qint64 rest = qMin(tagLength, file.size()) - TagHeaderLength;
    if (rest > 0) bytes += file.read(rest);
    return bytes;
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// The n-th picture frame, with FoundFrameOffset and FoundFrameSize set as ReadPicture leaves
// them before decoding; nullopt when there is no such frame or its body is empty.
std::optional<FrameRef> FindPicture(QByteArrayView fileStart, int n) {
    FoundFrameSize = 0;
    FoundFrameOffset = 0;
    const qint32 tagLength = GetTagLength(fileStart);
    if (tagLength == 0 || n < 1) return std::nullopt;
    const QByteArrayView tag = TagOf(fileStart, tagLength);
    const QList<FrameRef> frames = PictureFrames(tag, tagLength, TagVersion);
    if (n > frames.size()) return std::nullopt;
    const FrameRef frame = frames[n - 1];
    FoundFrameOffset = frame.index + TagHeaderLength;
    FoundFrameSize = frame.bodySize;
    if (frame.bodySize < 1) return std::nullopt;
    if (!FrameWithinTag(tag, frame, TagVersion))
        throw AlbumArtError("A picture frame of the ID3v2 tag runs past the end of the tag.");
    return frame;
}

// FindPicture, then FoundFrameSize as the frame's total length.
std::optional<FrameRef> LocatePicture(QByteArrayView fileStart, int n) {
    const std::optional<FrameRef> frame = FindPicture(fileStart, n);
    if (frame) FoundFrameSize = frame->bodySize + FrameHeaderLength(TagVersion);
    return frame;
}

// Refuses tags whose layout a frame inserted or removed here would damage.
void RequireRewritableTag(QByteArrayView file, qint32 tagLength) {
    if (tagLength > file.size())
        throw AlbumArtError("The ID3v2 tag claims to be longer than the file; it is left as it is.");
    if (uchar(file[5]) & UnwalkableFlags)
        throw AlbumArtError(
            "The ID3v2 tag is unsynchronised or has an extended header; it is left as it is.");
}

// Sets the tag size in the header, and in the footer when there is one, after the tag of
// `oldLength` bytes grew by `delta` bytes.
void ResizeTag(QByteArray& file, qint32 oldLength, qint64 delta) {
    const bool footer = HasFooter(file);
    const qint64 newSize = oldLength - TagHeaderLength - (footer ? TagHeaderLength : 0) + delta;
    if (newSize < 0 || newSize > MaxTagSize)
        throw AlbumArtError("The ID3v2 tag would grow too large.");
    auto* bytes = reinterpret_cast<uchar*>(file.data());
    WriteSize32(bytes + 6, quint32(newSize), true);
    const qint64 footerAt = oldLength - TagHeaderLength + delta;
    if (footer && footerAt + TagHeaderLength <= file.size() && file.sliced(footerAt, 3) == "3DI")
        WriteSize32(bytes + footerAt + 6, quint32(newSize), true);
}

// The file's own permission bits. Qt adds "User" flags for this process, which setPermissions
// would turn into owner bits.
QFileDevice::Permissions ModeOf(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Replaces the file with `content`; on failure the file keeps its bytes and permissions.
void WriteFile(const QString& path, const QByteArray& content, bool clearReadOnly) {
    const QFileDevice::Permissions permissions = ModeOf(path);
    if (clearReadOnly) ClearReadOnly(path);
    if (AtomicFile::Replace(path, content)) return;
    QFile::setPermissions(path, permissions);
    throw AlbumArtError(QStringLiteral("The file \"%1\" could not be written: it is read-only, its "
                                       "folder is not writable, or the disk is full.")
                            .arg(path)
                            .toStdString());
}

}  // namespace

bool HasId3v2Tag(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && GetTagLength(file.read(TagHeaderLength)) > 0;
}

int CountPictures(const QString& path) {
    const std::optional<QByteArray> fileStart = ReadFileStart(path);
    if (!fileStart) return 0;
    const qint32 tagLength = GetTagLength(*fileStart);
    if (tagLength == 0) return 0;
    return int(PictureFrames(TagOf(*fileStart, tagLength), tagLength, TagVersion).size());
}

bool ReadPicture(const QString& path, int n, QImage& picture, int& pictureType) {
    FoundFrameSize = 0;
    FoundFrameOffset = 0;
    const std::optional<QByteArray> fileStart = ReadFileStart(path);
    if (!fileStart) return false;
    const std::optional<FrameRef> frame = FindPicture(*fileStart, n);
    if (!frame) return false;
    const PictureData data =
        ExtractPicture(TagOf(*fileStart, GetTagLength(*fileStart)), *frame, TagVersion);
    UnsyncDataLength = data.unsyncDataLength;
    picture = PictureFromBytes(data.bytes);
    pictureType = data.type;
    FoundFrameSize = frame->bodySize + FrameHeaderLength(TagVersion);
    return true;
}

bool AddPicture(const QString& path, int n, const QImage& picture, int pictureType,
                bool clearReadOnly) {
    std::optional<QByteArray> file = ReadWholeFile(path);
    if (!file) return false;
    LocatePicture(*file, n);  // only for FoundFrameOffset and FoundFrameSize: where to insert
    if (GetTagLength(*file) == 0) file->prepend(NewTagHeader, TagHeaderLength);
    const qint32 tagLength = GetTagLength(*file);
    RequireRewritableTag(*file, tagLength);
    const qint64 insertAt =
        FoundFrameOffset == 0 ? TagHeaderLength : qint64(FoundFrameOffset) + FoundFrameSize;
    const QByteArray frame = BuildPictureFrame(PictureBytes(picture), pictureType, TagVersion);
    file->insert(insertAt, frame);
    ResizeTag(*file, tagLength, frame.size());
    WriteFile(path, *file, clearReadOnly);
    return true;
}

bool DeletePicture(const QString& path, int n, bool clearReadOnly) {
    std::optional<QByteArray> file = ReadWholeFile(path);
    if (!file || !LocatePicture(*file, n)) return false;
    const qint32 tagLength = GetTagLength(*file);
    RequireRewritableTag(*file, tagLength);
    file->remove(FoundFrameOffset, FoundFrameSize);
    ResizeTag(*file, tagLength, -qint64(FoundFrameSize));
    WriteFile(path, *file, clearReadOnly);
    return true;
}

QImage PictureFromBytes(QByteArrayView bytes) {
    return QImage::fromData(bytes);
}

QByteArray PictureBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    if (picture.isNull() || !writer.write(picture))
        throw AlbumArtError("The picture could not be stored as JPEG.");
    return bytes;
}

void ClearReadOnly(const QString& path) {
    const QFileDevice::Permissions permissions = ModeOf(path);
    if (QFile::exists(path) && !(permissions & QFileDevice::WriteOwner))
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
}

}  // namespace modAlbumArt
