#pragma once

#include <string>
#include <string_view>

namespace tracker::standin {

// The bytes a percent-escaped text stands for; a '%' not followed by two hex digits stays as it
// is, and '+' stays a plus.
std::string percentDecoded(std::string_view text);

}  // namespace tracker::standin
