#pragma once
// The daemon's lines in what one read of the connection delivers. A read takes everything that
// has arrived (up to a bound), so a daemon writing junk costs few reads; of the lines in a read
// only the first usable one counts, as a daemon writes one line per button event. A line longer
// than any daemon line can be (junk, a binary stream) is dropped whole, also when it spans reads,
// and so is the rest of a line that a read cut off after the line that counted.

#include <optional>
#include <string_view>

namespace Kestrum {

class DaemonLines {
public:
    // Longest line taken: the daemon's code, repeat count, button and remote names fit many
    // times over.
    static constexpr std::size_t MaxLineLength = 1024;

    // The first usable line of `read` with its line feed, if it has one; the text the read ends
    // with counts as a line when it is the first usable one. Nothing when the read holds only
    // dropped text.
    std::optional<std::string_view> FirstLine(std::string_view read);

private:
    bool skipping_ = false;  // the start of the next read belongs to a line already dealt with
};

}  // namespace Kestrum
