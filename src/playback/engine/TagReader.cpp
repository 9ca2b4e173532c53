#include "TagReader.h"

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, const char*>, 10> FieldProperties{{
    {"TITL", "TITLE"},   {"ARTI", "ARTIST"},  {"ALBM", "ALBUM"},       {"GNRE", "GENRE"},
    {"YEAR", "DATE"},    {"CMNT", "COMMENT"}, {"TRCK", "TRACKNUMBER"}, {"COMP", "COMPOSER"},
    {"SUBT", "SUBTITLE"}, {"DISC", "DISCNUMBER"},
}};
constexpr std::size_t CodeLength = 4;

}  // namespace

TagFields ReadTagFields(const std::string& path) {
    TagFields fields;
    const TagLib::FileRef file(path.c_str(), false);
    if (file.isNull())
        return fields;
    const TagLib::PropertyMap properties = file.file()->properties();
    for (const auto& [code, property] : FieldProperties) {
        const auto found = properties.find(property);
        if (found != properties.end() && !found->second.isEmpty())
            fields[code] = found->second.front().to8Bit(true);
    }
    // Formats keep comments under different names (COMMENT, DESCRIPTION, COMM); TagLib's common
    // tag knows them all.
    const TagLib::String comment = file.tag() ? file.tag()->comment() : TagLib::String();
    if (!fields.contains("CMNT") && !comment.isEmpty())
        fields["CMNT"] = comment.to8Bit(true);
    return fields;
}

std::string ExpandTagFormat(const TagFields& fields, const char* format) {
    std::string text;
    for (const char* c = format; *c;) {
        if (*c == '%' && std::strlen(c + 1) >= CodeLength) {
            const std::string code(c + 1, CodeLength);
            const bool known = std::any_of(FieldProperties.begin(), FieldProperties.end(),
                                           [&](const auto& field) { return code == field.first; });
            if (known) {
                const auto found = fields.find(code);
                if (found != fields.end())
                    text += found->second;
                c += 1 + CodeLength;
                continue;
            }
        }
        text += *c++;
    }
    return text;
}
