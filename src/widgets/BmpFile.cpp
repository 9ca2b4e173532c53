// The headers are read here only as far as needed to know where the palette and the pixel rows
// lie; decoding is left to Qt once they are known to be inside the file.
#include "BmpFile.h"

#include "ByteCursor.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace BmpFile {
namespace {

constexpr int64_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;       // the oldest info header: 16-bit sizes, 3-byte colours
constexpr uint32_t CompressionFieldEnd = 20;  // info headers this long or longer state a compression
constexpr uint32_t ColoursFieldEnd = 36;      // ... and from this long on how many colours they use
constexpr uint32_t WindowsHeaderSize = 40;    // a header this size keeps its bit field masks after it
constexpr uint32_t Uncompressed = 0;
constexpr uint32_t BitFields = 3;
constexpr int64_t MaskBytes = 3 * 4;

struct Layout {
    uint32_t fileSize = 0;
    int64_t pixelsStart = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;  // rows, whichever way they run
    uint16_t bitsPerPixel = 0;
    uint32_t compression = Uncompressed;
    uint32_t coloursUsed = 0;
};

// What the file and info headers state, or nothing when they are cut short.
std::optional<Layout> ReadLayout(QByteArrayView bytes) {
    ByteCursor cursor(bytes);
    Layout layout;
    cursor.Skip(2);  // "BM"
    layout.fileSize = cursor.Read<uint32_t>();
    cursor.Skip(4);
    layout.pixelsStart = cursor.Read<uint32_t>();
    layout.infoSize = cursor.Read<uint32_t>();
    const bool core = layout.infoSize == CoreHeaderSize;
    layout.width = core ? cursor.Read<uint16_t>() : cursor.Read<int32_t>();
    layout.height = core ? cursor.Read<uint16_t>() : std::abs(int64_t(cursor.Read<int32_t>()));
    cursor.Skip(2);  // planes
    layout.bitsPerPixel = cursor.Read<uint16_t>();
    if (layout.infoSize >= CompressionFieldEnd) layout.compression = cursor.Read<uint32_t>();
    if (layout.infoSize >= ColoursFieldEnd) {
        cursor.Skip(12);  // image size, horizontal and vertical resolution
        layout.coloursUsed = cursor.Read<uint32_t>();
    }
    if (cursor.Overrun()) return std::nullopt;
    return layout;
}

// Where the palette (and the masks a Windows header keeps before it) end.
int64_t HeadersEnd(const Layout& layout) {
    int64_t end = FileHeaderSize + layout.infoSize;
    if (layout.compression == BitFields && layout.infoSize == WindowsHeaderSize) end += MaskBytes;
    const bool indexed = layout.bitsPerPixel <= 8;
    const int64_t colours = layout.coloursUsed || !indexed ? layout.coloursUsed : int64_t(1) << layout.bitsPerPixel;
    return end + colours * (layout.infoSize == CoreHeaderSize ? 3 : 4);
}

bool IsWhole(const Layout& layout, qsizetype available) {
    const bool knownDepth = layout.bitsPerPixel == 1 || layout.bitsPerPixel == 4 || layout.bitsPerPixel == 8 ||
                            layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32;
    if (!knownDepth) return false;  // the row size below is known for these depths only
    if (layout.compression != Uncompressed && layout.compression != BitFields) return false;
    if (layout.width <= 0 || layout.height <= 0 || layout.width * layout.height > MaxPixels) return false;
    const int64_t rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    // Qt reads the rows from the stated start, or straight after the palette when that start lies
    // inside it: wherever they begin, they must all end inside the file.
    const int64_t rowsStart = std::max(HeadersEnd(layout), layout.pixelsStart);
    return layout.fileSize <= available && rowsStart + rowBytes * layout.height <= layout.fileSize;
}

}  // namespace

QImage Decode(QByteArrayView bytes) {
    const std::optional<Layout> layout = ReadLayout(bytes);
    if (!layout || !IsWhole(*layout, bytes.size())) return {};
    QByteArray file = bytes.first(layout->fileSize).toByteArray();
    QBuffer device(&file);
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);  // no plug-in is asked about a format Qt reads itself
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace BmpFile
