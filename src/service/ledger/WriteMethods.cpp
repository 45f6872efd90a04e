/*
 * Classifies service methods as writes, by a word table plus name prefixes, and builds a write's
 * subject and user-facing description from its method and the record its parameters name.
 */
#include "service/ledger/WriteMethods.h"

#include <algorithm>
#include <array>

namespace tracker {

namespace {

struct Words {
    std::string_view method;
    std::string_view words;
};

// Known methods with their user words; a method missing here still counts as a write if its prefix
// matches in writes().
constexpr std::array kWords = {
    Words{"AddUser", "new account"},
    Words{"AddUserDL", "new sub-account"},
    Words{"addinfophone", "note to the service"},
    Words{"addter", "device added"},
    Words{"clientPay", "renewal order"},
    Words{"commCQ", "restart"},
    Words{"commDD", "power-cut alarm"},
    Words{"commGZ", "work mode"},
    Words{"commJT", "listen mode"},
    Words{"commSOS", "owner number"},
    Words{"commUpCarID", "alarm channels store"},
    Words{"commUpStat", "state store"},
    Words{"commUpTel", "owner number store"},
    Words{"commXM", "sleep"},
    Words{"commYL", "remote cut"},
    Words{"commZD", "vibration alarm"},
    Words{"remindME", "alarm contact"},
    Words{"upBtnWL", "fence alarm"},
    Words{"upChange", "SIM change"},
    Words{"upOrAddCS", "overspeed alarm"},
    Words{"upOrAddQY", "area alarm"},
    Words{"upTerChange", "device transfer"},
    Words{"upTerInfo", "device details"},
    Words{"upWL", "fence"},
    Words{"wlxmsend", "wake-up SMS"},
};

const Words* wordsOf(std::string_view method) {
    const auto* found = std::ranges::find(kWords, method, &Words::method);
    return found == kWords.end() ? nullptr : found;
}

// The parameter that names the record a write changes, most telling first.
std::string recordOf(const WriteMethods::Params& params) {
    // The first listed parameter that is present and non-empty wins: with t_id empty and sn set,
    // the sn is the record.
    for (const char* name : {"t_id", "sn", "vip_id", "username", "Mobile"}) {
        const auto found = std::ranges::find(params, std::string_view(name), &WriteMethods::Params::value_type::first);
        if (found != params.end() && !found->second.empty()) return found->second;
    }
    return {};
}

}  // namespace

bool WriteMethods::writes(std::string_view method) {
    // E.g. "upWL" is listed, and any other "up..." method also counts as a write.
    return wordsOf(method) != nullptr || method.starts_with("up") || method.starts_with("comm") ||
           method.starts_with("add") || method.starts_with("Add");
}

// A missing result never takes.
bool WriteMethods::takes(std::string_view method, const std::optional<std::string>& result) {
    // The owner number store answers "3" when the number is held already.
    return result == "1" || (method == "commUpTel" && result == "3");
}

// With no record named, the subject is the method followed by a space, so every such write of that
// method shares one subject.
std::string WriteMethods::subject(std::string_view method, const Params& params) {
    return std::string(method) + " " + recordOf(params);
}

std::string_view WriteMethods::words(std::string_view method) {
    const Words* words = wordsOf(method);
    return words ? words->words : method;
}

std::string WriteMethods::description(std::string_view method, const Params& params) {
    const std::string record = recordOf(params);
    // E.g. commCQ with no record gives just "restart"; upTerChange with sn 868120001000003 gives
    // "868120001000003: device transfer".
    return record.empty() ? std::string(words(method)) : named(record, method);
}

std::string WriteMethods::named(std::string_view device, std::string_view method) {
    return std::string(device) + ": " + std::string(words(method));
}

}  // namespace tracker
