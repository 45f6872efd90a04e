#pragma once

#include <optional>
#include <string>

namespace tracker {

// One row of the pack table.
struct Product {
    float price = 0;
    std::string subject;
    std::string body;
    std::optional<std::string> orderId;
};

}  // namespace tracker
