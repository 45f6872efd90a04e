#pragma once

#include <string_view>

namespace tracker {

// The state names a command's outcome is stored under, and what each does to the device's state
// bits once the service has stored it.
class CommandStates {
public:
    // The state bits `stat` with the state `name` stored; unchanged for a name that sets none.
    static long long stored(std::string_view name, long long stat);
    static bool isListenState(std::string_view name) { return name.starts_with("JT"); }
    // The state a name stores one way or another: "ZD" for "ZDKQ" and "ZDGB", "GZ" for "GZ".
    static std::string_view stateOf(std::string_view name) { return name.substr(0, 2); }
};

}  // namespace tracker
