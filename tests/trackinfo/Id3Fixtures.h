#pragma once
// Building blocks for ID3v2 test files: tag headers, frames and picture bodies byte by byte, test
// pictures, and an MP3 of real audio from ffmpeg with its own tag removed.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace Id3Fixtures {

// A 10-byte tag header with a synch-safe size.
QByteArray TagHeader(int version, quint32 size, uchar flags = 0);
// A frame in the version's layout: 3-byte id and 24-bit size for 2.2, 4-byte id, plain (2.3)
// or synch-safe (2.4) size and the two flag bytes for later versions.
QByteArray Frame(int version, const QByteArray& id, const QByteArray& body, quint16 flags = 0);
// A whole tag (header, frames, `padding` zero bytes) of the version.
QByteArray Tag(int version, const QList<QByteArray>& frames, int padding = 0);
// An "APIC" body: encoding, MIME type, type, description bytes (terminator included), data.
QByteArray ApicBody(const QByteArray& mime, int type, const QByteArray& description,
                    const QByteArray& data, char encoding = 0);
// A "PIC" body: encoding, 3-letter format, type, description bytes (terminator included), data.
QByteArray PicBody(int type, const QByteArray& description, const QByteArray& data);
// The body as a version 2.4 frame with a data length indicator and unsynchronised data.
QByteArray Unsynchronised(const QByteArray& body);

// A noisy picture (seeded), so that its JPEG bytes contain 0xFF 0x00 pairs to unsynchronise.
QImage NoisyPicture(int width, int height, quint32 seed);
// The picture as JPEG or PNG file bytes.
QByteArray Encoded(const QImage& picture, const char* format);
// A JPEG of `width` x `height`.
QByteArray Jpeg(int width, int height, quint32 seed = 1);

// Tag length of a file's start as a reader that knows the footer computes it; 0 without a tag.
qint64 TagLength(const QByteArray& file);
// MPEG audio frames encoded by ffmpeg, without the tag ffmpeg writes; empty when ffmpeg fails.
QByteArray Mp3Audio(const QString& folder, double seconds = 1);

// The picture types of the file's picture frames in tag order, as ReadPicture gives them.
QList<int> PictureTypes(const QString& path);

// The whole content of a file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// Writes the bytes to a new file; false on failure.
bool WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace Id3Fixtures
