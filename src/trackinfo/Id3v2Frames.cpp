/*
 * Reads and builds ID3v2 picture frames in memory. TagLengthOf gives the version and length,
 * PictureFrames walks the tag from frame to frame, and ExtractPicture turns one FrameRef into the
 * picture type and image bytes; BuildPictureFrame goes the other way. The version selects the
 * layout in these steps, so it has to come from the header of the same tag. Offsets are computed
 * in 64 bits and checked before they are narrowed, and sizes that do not fit raise AlbumArtError.
 */
#include "Id3v2Frames.h"

#include <limits>

namespace modAlbumArt {
namespace {

constexpr qint64 MaxOffset = std::numeric_limits<qint32>::max();
constexpr quint32 MaxSynchSafe = (1u << 28) - 1;
constexpr int LowestPictureType = 0;
constexpr int HighestPictureType = 20;
constexpr int FrontCover = 3;

// The tag buffer with every index outside the bytes read answering zero.
class TagBytes {
public:
    explicit TagBytes(QByteArrayView tag) : tag_(tag) {}
    uchar at(qint64 index) const {
        return index >= 0 && index < tag_.size() ? uchar(tag_[index]) : 0;
    }
    qint64 size() const { return tag_.size(); }
    // Does not clamp as at() does: a non-empty range has to lie inside the buffer, which
    // ExtractPicture ensures through FrameWithinTag before it slices.
    QByteArrayView slice(qint64 from, qint64 to) const {
        return from < to ? tag_.sliced(from, to - from) : QByteArrayView();
    }

private:
    QByteArrayView tag_;
};

bool IdentifierIs(const TagBytes& tag, qint64 index, QByteArrayView id) {
    for (qsizetype i = 0; i < id.size(); ++i)
        if (tag.at(index + i) != uchar(id[i])) return false;
    return true;
}

// The frame size field: 24-bit plain up to version 2, synch-safe from version 4.
qint64 FrameSizeAt(const TagBytes& tag, qint64 index, int version) {
    if (version <= 2) return (tag.at(index) << 16) | (tag.at(index + 1) << 8) | tag.at(index + 2);
    const uchar size[4] = {tag.at(index), tag.at(index + 1), tag.at(index + 2), tag.at(index + 3)};
    return ReadSize32(size, version != 3);
}

// Where the picture data starts, given where the description starts: a zero is looked for at
// every second byte up to `last`, which reads an empty description and two-byte text correctly.
qint64 DataStartAfterDescription(const TagBytes& tag, qint64 description, qint64 last) {
    qint64 at = description;
    while (at <= last && tag.at(at) != 0) at += 2;
    // An empty description ends with one zero byte, other text with two: FF FE 41 00 00 00 stops
    // the search at offset 4, and the data starts at 6.
    return at == description ? description + 1 : at + 2;
}

struct BodyParts {
    qint64 typeIndex = 0;  // buffer index of the picture type byte
    qint64 dataStart = 0;  // buffer index of the first picture byte
};

// The parts of a picture frame's body as it stands (not unsynchronised).
BodyParts LocateParts(const TagBytes& tag, const FrameRef& frame, int version) {
    const qint64 body = qint64(frame.index) + FrameHeaderLength(version);
    const qint64 last = qint64(frame.index) + frame.bodySize;
    if (version <= 2) return {body + 4, DataStartAfterDescription(tag, body + 5, last)};
    // With image/jpeg the zero is at body + 11, the type at body + 12 and the description at body
    // + 13; an empty description puts the data at body + 14.
    qint64 mimeEnd = body + 1;
    while (mimeEnd <= last && tag.at(mimeEnd) != 0) ++mimeEnd;
    return {mimeEnd + 1, DataStartAfterDescription(tag, mimeEnd + 2, last)};
}

// The picture of a frame whose body is not unsynchronised.
PictureData PlainPicture(const TagBytes& tag, const FrameRef& frame, int version) {
    const qint64 bodyEnd = qint64(frame.index) + FrameHeaderLength(version) + frame.bodySize;
    const BodyParts parts = LocateParts(tag, frame, version);
    return {tag.at(parts.typeIndex), tag.slice(parts.dataStart, bodyEnd).toByteArray(),
            frame.bodySize};
}

// How many bytes de-unsynchronising [from, to) gives: each 0xFF 0x00 pair counts once.
qint64 DeunsyncedLength(const TagBytes& tag, qint64 from, qint64 to) {
    qint64 count = 0;
    for (qint64 at = from; at < to; ++count)
        at += (at + 1 < to && tag.at(at) == 0xFF && tag.at(at + 1) == 0) ? 2 : 1;
    return count;
}

}  // namespace

qint32 ReadSize32(const uchar* bytes, bool synchSafe) {
    // Bytes 00 00 02 01 give 2 * 128 + 1 = 257 synch-safe and 513 plain. A synch-safe byte cannot
    // have its top bit set, so 00 00 00 C8 is read as plain 200 in both modes.
    const bool highBit = ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80) != 0;
    if (synchSafe && !highBit)
        return (bytes[0] << 21) | (bytes[1] << 14) | (bytes[2] << 7) | bytes[3];
    if (bytes[0] >= 0x80) throw AlbumArtError("The ID3v2 tag holds a size that is too large.");
    return (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

void WriteSize32(uchar* destination, quint32 value, bool synchSafe) {
    const int groupBits = synchSafe ? 7 : 8;
    const quint32 mask = synchSafe ? 0x7F : 0xFF;
    // Groups go out highest first: 257 in 7-bit groups becomes 00 00 02 01. Bits above the fourth
    // group are dropped, so the caller checks the range beforehand, as BuildPictureFrame does.
    for (int i = 0; i < 4; ++i) destination[i] = uchar((value >> (groupBits * (3 - i))) & mask);
}

qint32 TagLengthOf(QByteArrayView fileStart, int& version) {
    const TagBytes header(fileStart);
    version = header.at(3);
    if (!IdentifierIs(header, 0, "ID3")) return 0;
    const uchar size[4] = {header.at(6), header.at(7), header.at(8), header.at(9)};
    // Summed in 64 bits because a plain size just below 2^31 plus 10 or 20 would overflow 32.
    const qint64 length = qint64(ReadSize32(size, true)) + TagHeaderLength +
                          (HasFooter(fileStart) ? TagHeaderLength : 0);
    if (length > MaxOffset) throw AlbumArtError("The ID3v2 tag holds a size that is too large.");
    return qint32(length);
}

bool HasFooter(QByteArrayView fileStart) {
    const TagBytes header(fileStart);
    return header.at(3) >= 4 && (header.at(5) & 0x10) != 0;
}

int FrameHeaderLength(int version) { return version <= 2 ? 6 : 10; }

QList<FrameRef> PictureFrames(QByteArrayView tagView, qint32 tagLength, int version) {
    const TagBytes tag(tagView);
    const int header = FrameHeaderLength(version);
    const QByteArrayView pictureId = version <= 2 ? "PIC" : "APIC";
    const qint64 bound = qint64(tagLength) - header - 1;
    QList<FrameRef> frames;
    // Past the bytes read everything is zero: frames of size 0 that are no pictures, so the walk
    // may stop there without changing its result.
    for (qint64 at = 0; at < bound && at < tag.size();) {
        const qint64 size = FrameSizeAt(tag, at + (version <= 2 ? 3 : 4), version);
        if (IdentifierIs(tag, at, pictureId)) frames.append({qint32(at), qint32(size)});
        // A size is not negative, so each step covers at least one header and the walk ends even
        // in padding. The check below keeps the offset small enough for the cast in the next
        // round.
        at += size + header;
        if (at > MaxOffset) throw AlbumArtError("A frame of the ID3v2 tag has an impossible size.");
    }
    return frames;
}

qint32 CheckFrameUnsync(QByteArrayView tagView, const FrameRef& frame, int version) {
    const TagBytes tag(tagView);
    const qint64 body = qint64(frame.index) + FrameHeaderLength(version);
    const uchar indicator[4] = {tag.at(body), tag.at(body + 1), tag.at(body + 2), tag.at(body + 3)};
    const qint32 stated = ReadSize32(indicator, version != 3);
    qint64 measured = 0;
    // A plain frame begins with the encoding byte and the MIME type: 00 69 6D 61 reads as 1734369,
    // which a smaller body rules out without measuring. An indicator of 3 before FF 00 00 D8
    // measures 3 and is accepted.
    if (version == 4 && stated < frame.bodySize)
        measured = DeunsyncedLength(tag, body + 4, qMin(body + frame.bodySize, tag.size()));
    return stated == measured ? stated : frame.bodySize;
}

PictureData ExtractPicture(QByteArrayView tagView, const FrameRef& frame, int version) {
    const TagBytes tag(tagView);
    if (!FrameWithinTag(tagView, frame, version))
        throw AlbumArtError("A picture frame of the ID3v2 tag runs past the end of the tag.");
    if (version < 3) return PlainPicture(tag, frame, version);
    const qint32 length = CheckFrameUnsync(tagView, frame, version);
    if (version != 4 || length >= frame.bodySize) return PlainPicture(tag, frame, version);
    // The whole frame after the length indicator is unsynchronised, description included (a
    // UTF-16 byte order mark FF FE gains a zero), so it is restored before it is taken apart.
    const qint64 body = qint64(frame.index) + FrameHeaderLength(version);
    // The zeros take the place of a frame header, so PlainPicture finds the body at the same
    // distance from index 0 as in a frame of the tag.
    const QByteArray restored = QByteArray(FrameHeaderLength(version), '\0') +
        DecodePictureData(tag.slice(body + 4, body + frame.bodySize), length, true);
    PictureData picture = PlainPicture(TagBytes(restored), {0, length}, version);
    picture.unsyncDataLength = qint32(picture.bytes.size());
    return picture;
}

bool FrameWithinTag(QByteArrayView tag, const FrameRef& frame, int version) {
    return qint64(frame.index) + FrameHeaderLength(version) + frame.bodySize <= tag.size();
}

QByteArray DecodePictureData(QByteArrayView data, qint32 length, bool unsynchronised) {
    if (!unsynchronised) return data.toByteArray();
    // The result has exactly the requested length: input that ends early leaves zeros at the end,
    // and surplus input is ignored.
    QByteArray picture(qMax(length, 0), '\0');
    qsizetype in = 0;
    for (qsizetype out = 0; out < picture.size() && in < data.size(); ++out) {
        const bool pair = uchar(data[in]) == 0xFF && in + 1 < data.size() && data[in + 1] == 0;
        picture[out] = data[in];
        in += pair ? 2 : 1;
    }
    return picture;
}

qint64 PictureFrameSize(qint64 pictureBytes, bool withHeader, int version) {
    // 6 is encoding 1, format 3, type 1 and the description's zero 1; in 14 the format gives way
    // to image/jpeg with its zero, 11 bytes. In version 3 a picture of 1000 bytes gives a body of
    // 1014 and a frame of 1024.
    const qint64 body = pictureBytes + (version <= 2 ? 6 : 14);
    return withHeader ? body + FrameHeaderLength(version) : body;
}

QByteArray BuildPictureFrame(QByteArrayView pictureBytes, int type, int version) {
    const qint64 bodySize = PictureFrameSize(pictureBytes.size(), false, version);
    // Each limit is what the size field can carry and ReadSize32 or the 24-bit read can return: 24
    // bits, 31 bits plain, 28 bits synch-safe.
    const qint64 largest = version <= 2 ? 0xFFFFFF : version == 3 ? MaxOffset : MaxSynchSafe;
    if (bodySize > largest) throw AlbumArtError("The picture is too large for an ID3v2 tag.");
    const char storedType =
        char(type >= LowestPictureType && type <= HighestPictureType ? type : FrontCover);

    QByteArray frame;
    frame.reserve(PictureFrameSize(pictureBytes.size(), true, version));
    uchar size[4];
    WriteSize32(size, quint32(bodySize), version >= 4);
    if (version <= 2) {
        // Skipping the first of the four size bytes loses nothing, as the limit above keeps it
        // zero in this layout.
        frame.append("PIC").append(reinterpret_cast<const char*>(size) + 1, 3);
        frame.append('\0').append("JPG");
    } else {
        // The two zeros are the frame flags. The fields after them have to keep the order in which
        // LocateParts looks for them: encoding, MIME type with its zero, type, description.
        frame.append("APIC").append(reinterpret_cast<const char*>(size), 4).append(2, '\0');
        frame.append('\0').append("image/jpeg").append('\0');
    }
    frame.append(storedType).append('\0').append(pictureBytes);
    return frame;
}

}  // namespace modAlbumArt
