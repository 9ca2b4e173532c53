#include "SkinFont.h"

#include <algorithm>
#include <cstdlib>

namespace SkinFont {

namespace {

// The family kind in the high nibble of the pitch-and-family byte.
QFont::StyleHint styleHint(uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return QFont::Serif;
    case 0x30: return QFont::Monospace;
    case 0x40: return QFont::Cursive;
    case 0x50: return QFont::Decorative;
    default: return QFont::SansSerif;
    }
}

}  // namespace

QFont ToQFont(const SkinFile::FontRecord& record) {
    QFont font(QString::fromLatin1(record.faceName));
    font.setStyleHint(styleHint(record.pitchAndFamily));
    // A negative height is the characters' own height, a positive one the whole cell's; both are
    // near enough a pixel size, and 0 means the default.
    const int height = std::abs(int64_t(record.height)) > 200 ? 200 : std::abs(record.height);
    if (height > 0)
        font.setPixelSize(height);
    if (record.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(record.weight, 100, 900)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

}  // namespace SkinFont
