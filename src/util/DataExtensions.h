#pragma once

#include <string_view>

namespace tracker {

// Operations on byte data (held as std::string bytes, as the transport delivers them).
class DataExtensions {
public:
    static bool isEmpty(std::string_view data) { return data.empty(); }
};

}  // namespace tracker
