#pragma once

#include <cstddef>
#include <string_view>

namespace tracker::shell {

// The columns UTF-8 text takes at a terminal, whatever the locale: two for a wide character (CJK),
// none for a combining mark or a control, one for any other.
std::size_t terminalColumns(std::string_view text);

}  // namespace tracker::shell
