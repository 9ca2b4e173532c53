#include "ButtonName.h"

namespace Kestrum {

std::string_view ButtonName(std::string_view chunk) {
    constexpr std::size_t NameStart = 20;  // the 21st character: after the code and repeat count
    if (chunk.size() <= NameStart)
        return {};
    const std::size_t blank = chunk.find(' ', NameStart);
    if (blank == std::string_view::npos)
        return chunk.substr(NameStart, chunk.size() - NameStart - 1);  // drops the line feed
    return chunk.substr(NameStart, blank - NameStart);
}

}  // namespace Kestrum
