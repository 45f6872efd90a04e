#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/DemoFleet.h"

namespace tracker::standin {

// The device commands of the stand-in service. A device that is awake takes a command at once
// and replies on the third ask for its reply; a device whose status holds 离线, 休眠 or 潜伏 has
// its commands kept, the latest 32 of them. Stored state names set the device's state bits; a work mode command sets the
// device's work mode at once. Not thread-safe: the
// service calls it under its own lock.
class CommandDesk {
public:
    using Params = std::map<std::string, std::string, std::less<>>;
    using Item = std::vector<std::pair<std::string, std::string>>;
    // True when the request carries the `jm` of the named fields.
    using SignatureCheck = std::function<bool(const Params&, const std::vector<std::string>&)>;

    struct Answer {
        std::string result;
        std::vector<Item> items;
    };

    // The methods it answers.
    static std::vector<std::string_view> methods();
    // The answer to a command method, or nothing for a method that is not one.
    std::optional<Answer> answer(const std::string& method, const Params& params, std::vector<DemoDevice>& devices,
                                 const SignatureCheck& signedBy);

    // The commands kept for a sleeping device, oldest first, as "method type".
    const std::vector<std::string>& kept(const std::string& sn) const;

private:
    // What an awake device owes: the reply name it answers under and the asks so far.
    struct AwaitedReply {
        std::string name;
        int asks = 0;
    };

    Answer command(const std::string& method, const Params& params, DemoDevice& device);
    Answer feedback(const Params& params);
    static Answer storeState(const Params& params, DemoDevice& device);
    // The work mode a device takes with its command, whether it is awake or keeps it.
    static void storeWorkMode(const Params& params, DeviceFields& fields);

    std::map<std::string, AwaitedReply> awaited_;
    std::map<std::string, std::vector<std::string>> kept_;
};

}  // namespace tracker::standin
