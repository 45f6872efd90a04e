#pragma once

#include <optional>
#include <string>

namespace tracker {

// The form-route login answer: `result` is the envelope's result, the other fields come from
// the item's tags of the same name. Each field holds a text or no value.
struct NewUser {
    std::optional<std::string> result;
    std::optional<std::string> vid;
    std::optional<std::string> domain;
    std::optional<std::string> rid;
    std::optional<std::string> isroad;
    std::optional<std::string> permision;
    std::optional<std::string> wxbd;
};

}  // namespace tracker
