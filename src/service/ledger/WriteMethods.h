#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracker {

// Which service methods change what the service holds, what such a change is of, and how a user
// names it: the one home of these words for every screen.
class WriteMethods {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    static bool writes(std::string_view method);
    // Whether a form-route answer with this result means the service took the write.
    static bool takes(std::string_view method, const std::optional<std::string>& result);
    // What the write changes: the method and the record it names.
    static std::string subject(std::string_view method, const Params& params);
    // What a user calls such a change, e.g. "device transfer"; the method for one not known.
    static std::string_view words(std::string_view method);
    // E.g. "868120001000003: device transfer", where nothing names the device better.
    static std::string description(std::string_view method, const Params& params);
    // E.g. "宝马X5: device transfer": a change of the device the service holds under `device`.
    static std::string named(std::string_view device, std::string_view method);
};

}  // namespace tracker
