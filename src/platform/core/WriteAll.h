#pragma once

#include <string_view>

namespace platform {

// Writes all the bytes to the descriptor, going on after short and interrupted writes; false
// when a write fails (errno says why).
bool writeAll(int fd, std::string_view bytes);

}  // namespace platform
