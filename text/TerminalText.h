// Text that is safe to write to a terminal: what the program says on standard error may
// hold names from the file system and the command line.
#pragma once

#include <string>
#include <string_view>

namespace kartolin::text {

// `text` with every control character (C0, DEL, C1) and every byte that is not valid
// UTF-8 written as "?", as the listings write them: a newline, an escape sequence or a
// lone 0x9B (CSI) in a name cannot move the cursor or recolour the terminal.
std::string TerminalSafe(std::string_view text);

}  // namespace kartolin::text
