#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/CommandDesk.h"
#include "standin/DemoFleet.h"

namespace tracker::standin {

// The alarm settings of the stand-in service, kept per device: the overspeed limit and the
// contact that receives alarms, the geofence alarm switch (on the stored fence) and the area
// alarm. Reads answer what was saved. A save adds the record when its flag says the service holds
// none and updates it when the flag says it does; a flag that says otherwise, or none, is refused.
// Not thread-safe: the service calls it under its own lock.
class AlarmDesk {
public:
    using Params = CommandDesk::Params;
    using Answer = CommandDesk::Answer;

    // The methods it answers.
    static std::vector<std::string_view> methods();
    // The answer to an alarm method, or nothing for a method that is not one.
    std::optional<Answer> answer(const std::string& method, const Params& params, std::vector<DemoDevice>& devices,
                                 std::vector<DemoFence>& fences, const CommandDesk::SignatureCheck& signedBy);

    // The contact saved for the device, as the tags "tel" and "email" of a geofence read.
    CommandDesk::Item contactTags(const std::string& tId) const;

    // What the service keeps for one device.
    struct Record {
        // The device's name as the last save taken gave it.
        std::string tname;
        bool overspeedStored = false;
        std::string tel, email, spe, aco;
        bool areaStored = false;
        std::string plateaco, platetypes, platename;
    };

    // The device's record; an empty one when nothing was saved for it.
    Record record(const std::string& tId) const;

private:

    Answer read(const std::string& method, DemoDevice& device) const;
    Answer save(const std::string& method, const Params& params, std::vector<DemoFence>& fences);

    std::map<std::string, Record> records_;
};

}  // namespace tracker::standin
