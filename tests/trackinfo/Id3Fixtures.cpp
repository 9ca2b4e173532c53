/*
 * Builds ID3v2 tags byte by byte, along with the pictures and MP3 audio that go with them, and
 * reads files back for checking. Frame bodies are wrapped by Frame, and Tag joins the frames
 * behind a header. Sizes are computed from the content, so damaged input has to be made by
 * altering the finished bytes or calling TagHeader directly.
 */
#include "Id3Fixtures.h"

#include "Fixtures.h"
#include "modAlbumArt.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>

namespace Id3Fixtures {
namespace {

// Big-endian with seven bits per byte, so 300 becomes 00 00 02 2C. Bits above the 28th are
// dropped.
QByteArray SynchSafe(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((value >> (7 * (3 - i))) & 0x7F);
    return bytes;
}

// Big-endian with full bytes: 300 in width 3 is 00 01 2C. Width must not exceed 4, or the shift
// reaches the size of the value.
QByteArray Plain(quint32 value, int width) {
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i) bytes[i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
    return bytes;
}

}  // namespace

QByteArray TagHeader(int version, quint32 size, uchar flags) {
    return QByteArray("ID3") + char(version) + '\0' + char(flags) + SynchSafe(size);
}

QByteArray Frame(int version, const QByteArray& id, const QByteArray& body, quint16 flags) {
    // Version 2 frames have a three-byte size and no flags field, so flags is ignored here.
    if (version <= 2) return id + Plain(body.size(), 3) + body;
    // Only from version 4 on is the frame size synchsafe; the two forms differ once a body reaches
    // 128 bytes.
    const QByteArray size = version == 3 ? Plain(body.size(), 4) : SynchSafe(body.size());
    return id + size + Plain(flags, 2) + body;
}

QByteArray Tag(int version, const QList<QByteArray>& frames, int padding) {
    // Padding counts towards the size in the header, the ten header bytes do not.
    const QByteArray content = frames.join() + QByteArray(padding, '\0');
    return TagHeader(version, content.size()) + content;
}

// The terminator after mime is added here, but description must bring its own, in the width its
// encoding needs.
QByteArray ApicBody(const QByteArray& mime, int type, const QByteArray& description,
                    const QByteArray& data, char encoding) {
    return QByteArray(1, encoding) + mime + '\0' + char(type) + description + data;
}

QByteArray PicBody(int type, const QByteArray& description, const QByteArray& data) {
    return QByteArray(1, '\0') + "JPG" + char(type) + description + data;
}

QByteArray Unsynchronised(const QByteArray& body) {
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        out += body[i];
        const bool last = i + 1 == body.size();
        // A zero follows each FF that ends the body or stands before 00 or a byte from E0 up: FF
        // D8 FF E0 becomes FF D8 FF 00 E0.
        if (uchar(body[i]) == 0xFF && (last || body[i + 1] == 0 || uchar(body[i + 1]) >= 0xE0))
            out += '\0';
    }
    // The prefix is the length before zeros were inserted, 4 in that example.
    return SynchSafe(body.size()) + out;
}

// The same seed gives the same pixels, and noise compresses badly, which keeps the encoded picture
// large.
QImage NoisyPicture(int width, int height, quint32 seed) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random.generate() | 0xFF000000);
    return picture;
}

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

QByteArray Jpeg(int width, int height, quint32 seed) {
    return Encoded(NoisyPicture(width, height, seed), "jpeg");
}

qint64 TagLength(const QByteArray& file) {
    if (!file.startsWith("ID3") || file.size() < 10) return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) size = (size << 7) | (uchar(file[i]) & 0x7F);
    // A version 4 footer adds ten more bytes after the content: size 300 gives 310 without it and
    // 320 with it.
    const bool footer = uchar(file[3]) >= 4 && (uchar(file[5]) & 0x10);
    return size + (footer ? 20 : 10);
}

QByteArray Mp3Audio(const QString& folder, double seconds) {
    const QString path = folder + "/encoded.mp3";
    Fixtures::ToneSpec tone;
    tone.seconds = seconds;
    if (!Fixtures::EncodeTone(path, tone)) return {};
    const QByteArray file = ReadAll(path);
    QFile::remove(path);
    // Cuts off the encoder's own tag, so a test can put its own in front of bare audio.
    return file.mid(TagLength(file));
}

QList<int> PictureTypes(const QString& path) {
    QList<int> types;
    // Pictures are numbered from 1. One that cannot be read is left out, so the list can be
    // shorter than the count.
    for (int n = 1; n <= modAlbumArt::CountPictures(path); ++n) {
        QImage picture;
        int type = -1;
        if (modAlbumArt::ReadPicture(path, n, picture, type)) types << type;
    }
    return types;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace Id3Fixtures
