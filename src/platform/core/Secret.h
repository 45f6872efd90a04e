#pragma once

#include <string>

namespace platform {

// A secret value (signing salt, access key, private key). It has no conversion to text and no
// stream output, so it cannot be logged or shown by accident; reveal() is for the one place that
// needs the value itself.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}

    const std::string& reveal() const { return value_; }
    bool empty() const { return value_.empty(); }

private:
    std::string value_;
};

}  // namespace platform
