#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The parts one after another with the separator between them ("取消 | 续费").
inline std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

}  // namespace platform
