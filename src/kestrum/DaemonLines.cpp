#include "DaemonLines.h"

namespace Kestrum {

std::optional<std::string_view> DaemonLines::FirstLine(std::string_view read) {
    std::optional<std::string_view> first;
    while (!read.empty()) {
        const std::size_t feed = read.find('\n');
        const bool complete = feed != std::string_view::npos;
        const std::string_view line = complete ? read.substr(0, feed + 1) : read;
        read.remove_prefix(line.size());
        const bool continues = skipping_;
        // An unfinished line goes on in the next read, which must not take its rest for a line.
        skipping_ = !complete;
        if (!continues && !first && line.size() <= MaxLineLength)
            first = line;
    }
    return first;
}

}  // namespace Kestrum
