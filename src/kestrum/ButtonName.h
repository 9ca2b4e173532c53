#pragma once
// The button name inside a line of daemon text in the LIRC broadcast layout
// ("<16 hex digits> <2 hex digits> <button> <remote>\n").

#include <string_view>

namespace Kestrum {

// The text from the 21st character up to the next blank; with no blank after it, the rest without
// its last character; empty for text shorter than 21 characters.
std::string_view ButtonName(std::string_view chunk);

}  // namespace Kestrum
