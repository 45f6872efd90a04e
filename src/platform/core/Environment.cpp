/*
 * Looks up a variable with getenv; one set but empty gives an empty string, not none.
 */
#include "platform/core/Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace platform
