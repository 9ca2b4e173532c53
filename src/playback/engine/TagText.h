#pragma once
// The tag fields the player asks the tag reader for, with the labels the information panel shows
// them under, and the conversion of the reader's 8-bit result into text.

#include "modBass.h"

#include <QString>
#include <array>

struct TagField {
    const char* code;  // the field code handed to modBass::TagsRead
    QString label;     // the panel's label, ending in a colon and one blank
};

// The ten fields in the order the information panel lists them.
extern const std::array<TagField, 10> TagFields;
// Field codes used outside the panel: the row title and the artist column.
inline constexpr const char* TitleField = "%TITL";
inline constexpr const char* ArtistField = "%ARTI";

// The tag reader's NUL-terminated 8-bit text as text; empty for a null pointer or "".
QString TagText(const char* text);
// TagText of the field `code` of channel `handle`; empty for handle 0 or a missing field.
QString ReadTag(modBass::DWORD handle, const char* code);
