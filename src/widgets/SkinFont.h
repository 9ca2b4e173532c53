#pragma once
// The font a skin's font record asks for, mapped to what is installed: the face name when the
// system has it, else a face of the same family kind (the record's pitch-and-family byte), at
// the record's pixel height and weight.

#include "SkinFile.h"

#include <QFont>

namespace SkinFont {

QFont ToQFont(const SkinFile::FontRecord& record);

}  // namespace SkinFont
