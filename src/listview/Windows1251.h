#pragma once
// The Windows-1251 (Cyrillic) single-byte code page, both ways, from its own table: Qt's text
// converters know only the Unicode encodings and Latin-1. Bytes below 0x80 are ASCII. The byte
// 0x98, which the code page leaves unassigned, stands for U+0098, so any byte sequence decodes
// and encodes back unchanged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Windows1251 {

// Writes the text.size() bytes of `text` to `out`; returns false at the first character the code
// page does not hold (the bytes before it are written).
bool Encode(QStringView text, char* out);

// The text of `bytes`, one character per byte.
QString Decode(QByteArrayView bytes);

}  // namespace Windows1251
