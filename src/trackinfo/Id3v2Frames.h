#pragma once
// The byte-level half of the album art module: ID3v2 header sizes, the walk over the frames of a
// tag held in memory, taking a picture frame apart and building a new one. Nothing here touches
// a file, so every rule can be checked on a byte buffer.
//
// A tag buffer is the bytes that follow the 10-byte tag header, as far as they were read; index
// i is file offset i + 10. Bytes past the end of the buffer but inside the tag length read as
// zero, as in a zero-filled buffer of the whole tag length.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <stdexcept>

namespace modAlbumArt {

// A tag that cannot be walked or rewritten safely (an overflowing size, a frame running past the
// tag), a picture that cannot be encoded, or a file that cannot be written. The message names
// the cause in plain words for the user.
struct AlbumArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Length of the tag header, and of a footer when there is one.
inline constexpr int TagHeaderLength = 10;

// A 4-byte size: synch-safe when wanted and no byte has bit 7 set, otherwise plain big-endian.
// Throws AlbumArtError when a plain value does not fit in 31 bits.
qint32 ReadSize32(const uchar* bytes, bool synchSafe);
// Writes `value` as four bytes, synch-safe (7 bits a byte) or plain big-endian.
void WriteSize32(uchar* destination, quint32 value, bool synchSafe);

// The tag length (size + 10, + 10 more for a version 4 footer) given the first 10 bytes of a file
// (fewer read as zero-padded); 0 when they do not start with "ID3". `version` gets byte 3.
// Throws AlbumArtError when the length overflows 32 bits.
qint32 TagLengthOf(QByteArrayView fileStart, int& version);
// True when the header at the start of the file announces a 10-byte footer.
bool HasFooter(QByteArrayView fileStart);

// Frame header length of the layout the version selects: 6 for 2.2, 10 for 2.3 and later.
int FrameHeaderLength(int version);

// A picture frame found by the walk.
struct FrameRef {
    qint32 index = 0;     // buffer index of the frame header
    qint32 bodySize = 0;  // body size from the frame header
};

// Every picture frame ("PIC" up to version 2, "APIC" from 3) in tag order. Padding reads as
// frames of size 0. Throws AlbumArtError when a frame size makes an offset overflow 32 bits.
QList<FrameRef> PictureFrames(QByteArrayView tag, qint32 tagLength, int version);

// The data length indicator of a version 2.4 frame when de-unsynchronising the bytes after it
// gives exactly that many; otherwise the body size (the frame is plain). The frame's flags are
// not consulted: the measurement alone decides.
qint32 CheckFrameUnsync(QByteArrayView tag, const FrameRef& frame, int version);

// A picture frame taken apart.
struct PictureData {
    int type = 0;                // picture type byte
    QByteArray bytes;            // the image file's bytes, de-unsynchronised when needed
    qint32 unsyncDataLength = 0; // picture bytes expected after de-unsynchronisation, or the body size
};

// True when the frame's body lies inside the bytes of the tag buffer.
bool FrameWithinTag(QByteArrayView tag, const FrameRef& frame, int version);

// The picture type and image bytes of `frame`, restored first when CheckFrameUnsync finds it
// unsynchronised. Throws AlbumArtError when the body runs past the bytes of the tag buffer.
PictureData ExtractPicture(QByteArrayView tag, const FrameRef& frame, int version);

// The picture bytes: `data` de-unsynchronised into `length` bytes when `unsynchronised`, else
// `data` as it is.
QByteArray DecodePictureData(QByteArrayView data, qint32 length, bool unsynchronised);

// Length of a picture frame holding `pictureBytes` bytes, with or without the frame header.
qint64 PictureFrameSize(qint64 pictureBytes, bool withHeader, int version);
// A picture frame in the version's layout: format "JPG" / "image/jpeg", empty description,
// encoding 0; a type outside 0 to 20 is stored as 3 (front cover).
QByteArray BuildPictureFrame(QByteArrayView pictureBytes, int type, int version);

}  // namespace modAlbumArt
