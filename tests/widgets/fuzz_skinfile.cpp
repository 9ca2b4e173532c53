// libFuzzer entry for the skin file reader; built only with -DZARNO_FUZZ=ON and clang. Every
// piece of an accepted skin has its pixels read straight from the picture's memory and is copied
// out, so a rectangle the reader let through unchecked shows as an out-of-bounds read; the
// record's other limits are checked as the reader promises them.
#include "BmpFile.h"
#include "SkinFile.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void TouchPiece(const QImage& picture, const QRect& piece) {
    Require(piece.width() >= 0 && piece.height() >= 0);
    volatile QRgb sum = 0;
    for (int y = piece.top(); y < piece.top() + piece.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = piece.left(); x < piece.left() + piece.width(); ++x) sum = sum + line[x];
    }
    // QImage::copy takes a null rectangle for the whole picture, so empty pieces are not copied.
    Require(piece.isEmpty() || picture.copy(piece).size() == piece.size());
}

bool IsPlace(int32_t value, int32_t most = SkinFile::MaxPlace) { return value >= 0 && value <= most; }

void CheckRecord(const SkinFile::Record& record) {
    for (const int32_t place : {record.textLeft, record.textTop, record.textRight, record.textHeight,
                                record.icon.x(), record.icon.y(), record.minimumWidth, record.minimumHeight})
        Require(IsPlace(place));
    for (const SkinFile::CaptionButton& button : record.buttons) Require(IsPlace(button.right) && IsPlace(button.top));
    Require(IsPlace(record.icon.width(), SkinFile::MaxIconSize) &&
            IsPlace(record.icon.height(), SkinFile::MaxIconSize));
    Require(record.alignment >= SkinFile::AlignLeft && record.alignment <= SkinFile::AlignRight);
    Require(record.captionFont.faceName.size() <= 32 && record.menuFont.faceName.size() <= 32);
    Require(record.description.size() <= 480 && !record.description.endsWith(' '));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<SkinFile::Skin> skin = SkinFile::Read(bytes);
    if (!skin) return 0;
    const QImage& picture = skin->picture;
    Require(picture.format() == QImage::Format_RGB32);
    Require(int64_t(picture.width()) * picture.height() <= BmpFile::MaxPixels);
    const SkinFile::Record& record = skin->record;
    CheckRecord(record);
    for (const QRect& piece : record.active) TouchPiece(picture, piece);
    for (const QRect& piece : record.inactive) TouchPiece(picture, piece);
    for (const SkinFile::CaptionButton& button : record.buttons)
        for (const QRect& piece : button.states) TouchPiece(picture, piece);
    for (const QRect& piece : record.menu) TouchPiece(picture, piece);
    TouchPiece(picture, record.clientPicture);
    return 0;
}
