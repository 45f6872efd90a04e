#pragma once

#include <optional>
#include <string>

namespace tracker {

// The login record of the SOAP route. Each field holds a text or no value.
struct User {
    std::optional<std::string> result;
    std::optional<std::string> userID;
    std::optional<std::string> userDomain;
    std::optional<std::string> rid;
    std::optional<std::string> Permision;
};

}  // namespace tracker
