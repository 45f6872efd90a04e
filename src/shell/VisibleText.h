#pragma once

#include <string>
#include <string_view>

namespace tracker::shell {

// Text the program's screens and kits hand the shell (a code's contents, a device's name), made
// safe to print on a terminal: control characters (C0, DEL, C1) and bytes that are no UTF-8
// show as escapes ("\x1b", "\u009b"), so the text cannot move the cursor, clear or retitle the
// terminal. Everything else, Chinese included, stays as it is.
std::string visibleText(std::string_view text);

}  // namespace tracker::shell
