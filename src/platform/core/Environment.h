#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Looks up an environment variable; tests pass their own table instead of the process's.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

std::optional<std::string> processEnvironment(const std::string& name);

}  // namespace platform
