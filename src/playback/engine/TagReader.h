#pragma once
// Tag fields of a file through TagLib, and the expansion of a field format such as "%TITL".

#include <map>
#include <string>

using TagFields = std::map<std::string, std::string>;  // field code ("TITL") -> UTF-8 value

// The ten fields the player shows, read from the file at `path`; missing ones are absent.
TagFields ReadTagFields(const std::string& path);

// `format` with each "%CODE" of a known field replaced by its value (empty when missing); other
// text is copied as it is.
std::string ExpandTagFormat(const TagFields& fields, const char* format);
