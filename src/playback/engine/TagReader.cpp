/*
 * Expands a field format in one pass from left to right: known codes become their values, other
 * bytes are copied, and inserted values are not scanned for codes again.
 */
#include "TagReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t CodeLength = 4;

}  // namespace

std::string ExpandTagFormat(const TagFields& fields, const char* format) {
    std::string text;
    for (const char* c = format; *c;) {
        // The length check keeps the four-byte copy inside the string, so the '%' of "100%" stays
        // literal text.
        if (*c == '%' && std::strlen(c + 1) >= CodeLength) {
            const std::string code(c + 1, CodeLength);
            const bool known = std::any_of(TagFieldProperties.begin(), TagFieldProperties.end(),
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
