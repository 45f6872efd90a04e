/*
 * Tests a device name against the shared rule as a single whole-string regular-expression match.
 */
#include "devices/DeviceNameRule.h"

#include "util/StringExtensions.h"

namespace tracker {

bool DeviceNameRule::isValid(std::string_view name) {
    return StringExtensions::matchesWhole(name, "^(?!-)(?!.*?_$)[a-zA-Z0-9_\\.\\-\\u4e00-\\u9fa5]{2,16}$");
}

}  // namespace tracker
