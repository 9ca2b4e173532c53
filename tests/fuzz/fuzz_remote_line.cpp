// libFuzzer entry for the remote daemon's text: the input, cut into reads at the lengths its first
// byte picks, goes through the line splitter, and each line it hands out through the button-name
// extraction. A line lies inside its read, is no longer than the splitter allows, holds a line
// feed only at its end, and its button name lies inside it without a blank.
#include "ButtonName.h"
#include "DaemonLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckLine(std::string_view line, std::string_view read) {
    if (!Inside(line, read) || line.size() > Kestrum::DaemonLines::MaxLineLength)
        std::abort();
    const std::size_t feed = line.find('\n');
    if (feed != std::string_view::npos && feed + 1 != line.size())
        std::abort();
    const std::string_view name = Kestrum::ButtonName(line);
    if (!Inside(name, line) || name.find(' ') != std::string_view::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t readLength = 1 + data[0] * 8;  // 1 to 2041 bytes per read
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Kestrum::DaemonLines lines;
    while (!rest.empty()) {
        const std::string_view read = rest.substr(0, std::min(readLength, rest.size()));
        rest.remove_prefix(read.size());
        if (const auto line = lines.FirstLine(read))
            CheckLine(*line, read);
    }
    return 0;
}
