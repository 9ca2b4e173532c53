#pragma once
// Tag fields of a file, by the player's four-letter codes, and the expansion of a field format
// such as "%TITL". The fields are read by the TagLib module (TaglibModule.cpp).

#include <array>
#include <map>
#include <string>
#include <utility>

using TagFields = std::map<std::string, std::string>;  // field code ("TITL") -> UTF-8 value

// The ten fields the player shows, each with the name of the property TagLib reads it from.
inline constexpr std::array<std::pair<const char*, const char*>, 10> TagFieldProperties{{
    {"TITL", "TITLE"},   {"ARTI", "ARTIST"},  {"ALBM", "ALBUM"},       {"GNRE", "GENRE"},
    {"YEAR", "DATE"},    {"CMNT", "COMMENT"}, {"TRCK", "TRACKNUMBER"}, {"COMP", "COMPOSER"},
    {"SUBT", "SUBTITLE"}, {"DISC", "DISCNUMBER"},
}};

// `format` with each "%CODE" of a known field replaced by its value (empty when missing); other
// text is copied as it is.
std::string ExpandTagFormat(const TagFields& fields, const char* format);
