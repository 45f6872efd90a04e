#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes a percent-escaped text stands for; a '%' that two hexadecimal digits do not follow
// stays as it is, and '+' stays a plus.
std::string percentDecoded(std::string_view text);
// The same, but nothing when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> strictlyPercentDecoded(std::string_view text);

}  // namespace platform
