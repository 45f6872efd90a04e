#pragma once

#include <string_view>

namespace tracker::standin {

// The service's side of a stored command state (commUpStat): each state name switches the
// device's switches in its state bits (the `stat` field) on or off, as the device would on
// carrying the command out.
class StoredStates {
public:
    // The state bits `stat` once `name` is stored; a name the service keeps no switch for leaves
    // them as they are.
    static long long after(std::string_view name, long long stat);
};

}  // namespace tracker::standin
