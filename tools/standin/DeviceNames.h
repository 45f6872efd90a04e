#pragma once

#include <string_view>

namespace tracker::standin {

// The service's check of a device name it is asked to store: code "1" ("a special symbol in
// the name") answers a name that is empty, is not UTF-8, or holds anything but ASCII letters and
// digits, "_", "." and "-", and CJK ideographs.
class DeviceNames {
public:
    static bool holdsASpecialSymbol(std::string_view name);
};

}  // namespace tracker::standin
