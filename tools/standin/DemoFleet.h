#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tracker::standin {

// A device's fields under their form-route answer tags ("tname", "carstate", "model", ...).
using DeviceFields = std::vector<std::pair<std::string, std::string>>;

struct DemoAccount {
    std::string name;
    std::string password;  // as typed; the service keeps only its digest
    std::string vid;
    std::string rid;  // account role: "9" is the experience account that may only look
    std::string permision;
    std::string wxbd;
    std::string parentVid;  // the account this one is a sub-account of; empty for a top account
};

struct DemoDevice {
    std::string ownerVid;
    DeviceFields fields;
};

// A stored circular geofence under its answer tags ("t_id", "lat", "lon", "oldlat", "oldlon",
// "rad", "aco"), for the device of that "t_id".
using DemoFence = DeviceFields;

// The accounts and devices the stand-in service starts with. Add a device by adding a line to
// the table in DemoFleet.cpp: it lists only the tags that differ from the common defaults.
class DemoFleet {
public:
    static const std::vector<DemoAccount>& accounts();
    static const std::vector<DemoDevice>& devices();
    static const std::vector<DemoFence>& fences();
    // Serials of devices made for this service and bound to no account yet.
    static const std::vector<std::string>& stockSerials();
    // A stock device as it is once bound to the owner under the name, at the added time.
    static DemoDevice boundStock(std::string owner, std::string ownerName, std::string tId, std::string name,
                                 std::string sn, std::string addtime);
};

}  // namespace tracker::standin
