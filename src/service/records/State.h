#pragma once

#include <optional>
#include <string>

namespace tracker {

// A record of three texts. Each field holds a text or no value.
struct State {
    std::optional<std::string> ID;
    std::optional<std::string> Sn;
    std::optional<std::string> Isroad;
};

}  // namespace tracker
