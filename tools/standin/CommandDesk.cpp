#include "standin/CommandDesk.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "standin/StoredStates.h"

namespace tracker::standin {

namespace {

// The asks an awake device leaves unanswered before its reply comes.
constexpr int kSilentAsks = 2;
// The commands a sleeping device keeps: the latest ones, older ones giving way.
constexpr std::size_t kMostKept = 32;

constexpr std::array<std::string_view, 8> kCommands = {"commZD", "commGZ", "commXM", "commCQ",
                                                       "commSOS", "commYL", "commDD", "commJT"};
// The reply asks and the settings stored on the device.
constexpr std::array<std::string_view, 4> kOthers = {"selFeedback", "commUpStat", "commUpCarID", "commUpTel"};

// An absent parameter reads as empty text, so later comparisons and atoll see "" instead of
// failing.
std::string param(const CommandDesk::Params& params, std::string_view name) {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// Looking up a tag the device lacks appends it with an empty value, so a reference can always be
// returned; that append can move the vector's elements and invalidate earlier references into it.
std::string& field(DeviceFields& fields, std::string_view tag) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == tag; });
    if (it != fields.end()) return it->second;
    return fields.emplace_back(std::string(tag), std::string()).second;
}

// A device counts as sleeping when its carstate holds any of the three words; for example, "潜伏未定位"
// holds "潜伏".
bool sleeping(DeviceFields& fields) {
    const std::string& status = field(fields, "carstate");
    for (std::string_view word : {"离线", "休眠", "潜伏"}) {
        if (status.find(word) != std::string::npos) return true;
    }
    return false;
}

// The name a device's reply to a command comes back under.
std::string replyName(const std::string& method, const std::string& kind, DeviceFields& fields) {
    // This is a copy, not a reference, because the field lookups below may append to the vector.
    const std::string model = field(fields, "model");
    // Models H1 and ZE03Dudiz answer under one name whatever the command. Otherwise the method's
    // fixed name wins, then commZD and commXM depend on the type, and every other case falls back
    // to a name chosen by model.
    if (model == "H1") return "Hone";
    if (model == "ZE03Dudiz") return "XM03DYDJ";
    static const std::map<std::string, std::string, std::less<>> fixed = {
        {"commGZ", "XM03D"}, {"commCQ", "ReStart"}, {"commSOS", "setSos"}, {"commDD", "lmducf"}, {"commJT", "offLisn"}};
    if (auto it = fixed.find(method); it != fixed.end()) return it->second;
    if (method == "commZD") return kind == "KQ" ? "lmdusf" : "lmducf";
    if (method == "commXM") {
        const std::string& version = field(fields, "versions");
        if (kind == "SZ") return "gt03cxm";
        // For example, versions "06" on commXM with a type other than SZ gives "versions03xm".
        return version == "01" || version == "02" ? "gt02cxm" : "versions03xm";
    }
    if (model == "GT05" || model == "GT07") return "oilgt07";
    if (model == "KV203") return "KV203";
    if (model == "RI02D") return "RELAY";
    return "oilgt06";
}

}  // namespace

// The commands come first, then the reply ask and the stored settings.
std::vector<std::string_view> CommandDesk::methods() {
    std::vector<std::string_view> all(kCommands.begin(), kCommands.end());
    all.insert(all.end(), kOthers.begin(), kOthers.end());
    return all;
}

std::optional<CommandDesk::Answer> CommandDesk::answer(const std::string& method, const Params& params,
                                                       std::vector<DemoDevice>& devices,
                                                       const SignatureCheck& signedBy) {
    // Methods outside both lists get nothing, so the caller learns this desk does not answer them;
    // only known methods reach the signature check.
    const bool isCommand = std::find(kCommands.begin(), kCommands.end(), method) != kCommands.end();
    if (!isCommand && std::find(kOthers.begin(), kOthers.end(), method) == kOthers.end()) return std::nullopt;
    // A failed signature over "sn" answers "-1" before any lookup, and an unknown serial answers
    // "0", for selFeedback too.
    if (!signedBy(params, {"sn"})) return Answer{"-1", {}};
    const std::string sn = param(params, "sn");
    auto device = std::find_if(devices.begin(), devices.end(),
                               [&](DemoDevice& d) { return field(d.fields, "sn") == sn; });
    if (device == devices.end()) return Answer{"0", {}};
    if (isCommand) return command(method, params, *device);
    if (method == "selFeedback") return feedback(params);
    if (method == "commUpStat") return storeState(params, *device);
    if (method == "commUpTel") field(device->fields, "sosnumber") = param(params, "tel");
    // The channels a vibration alarm reaches the owner through, read back by the alarm desk.
    if (method == "commUpCarID") field(device->fields, "checked") = param(params, "par");
    return Answer{"1", {}};
}

CommandDesk::Answer CommandDesk::command(const std::string& method, const Params& params, DemoDevice& device) {
    const std::string kind = param(params, "type");
    const std::string sn = field(device.fields, "sn");
    // The work mode is stored before the sleep test, so it takes effect even when the command
    // itself is kept.
    if (method == "commGZ") storeWorkMode(params, device.fields);
    if (sleeping(device.fields)) {
        auto& kept = kept_[sn];
        // At 32 kept commands the oldest is dropped, so after a 33rd the latest 32 remain.
        if (kept.size() == kMostKept) kept.erase(kept.begin());
        kept.push_back(method + " " + kind);
    } else {
        // A new command replaces whatever reply was awaited for this serial and restarts its ask
        // count at 0.
        awaited_[sn] = {replyName(method, kind, device.fields), 0};
    }
    return {"1", {}};
}

void CommandDesk::storeWorkMode(const Params& params, DeviceFields& fields) {
    const std::string mode = param(params, "mode");
    const std::string time = param(params, "time");
    if (field(fields, "model") == "ZE03Dudiz") {
        // The interval in the unit its mode names, in the largest unit that keeps it whole.
        const long long t = std::atoll(time.c_str());
        std::string& interval = field(fields, "gztime03ddj");
        // For example, with mode "2", time "72" exceeds 71 and is written "3天", while "48" stays
        // "48小时". With other modes, "45" stays "45分钟" and "120" becomes "2小时".
        if (mode == "2") {
            interval = t <= 71 ? time + "小时" : std::to_string(t / 24) + "天";
        } else {
            interval = t <= 59 ? time + "分钟" : std::to_string(t / 60) + "小时";
        }
        return;
    }
    // Mode "3" updates every `time` hours; any other mode positions in real time.
    field(fields, "commstate") = mode;
    if (mode == "3") field(fields, "gztime") = time;
}

CommandDesk::Answer CommandDesk::feedback(const Params& params) {
    auto it = awaited_.find(param(params, "sn"));
    // A reply ask for another serial or another reply name answers "0" and counts nothing.
    if (it == awaited_.end() || it->second.name != param(params, "cname")) return {"0", {}};
    // Asks 1 and 2 answer "0"; ask 3 answers "1" and ends the wait, so a fourth ask answers "0"
    // again.
    if (++it->second.asks <= kSilentAsks) return {"0", {}};
    awaited_.erase(it);
    return {"1", {}};
}

CommandDesk::Answer CommandDesk::storeState(const Params& params, DemoDevice& device) {
    std::string& stat = field(device.fields, "stat");
    // The stored bits are read with atoll, so an empty or non-numeric stat counts as 0; the new
    // bits are written back as decimal text.
    stat = std::to_string(StoredStates::after(param(params, "name"), std::atoll(stat.c_str())));
    return {"1", {}};
}

const std::vector<std::string>& CommandDesk::kept(const std::string& sn) const {
    // A shared empty list lets a serial with nothing kept still get a reference.
    static const std::vector<std::string> none;
    auto it = kept_.find(sn);
    return it == kept_.end() ? none : it->second;
}

}  // namespace tracker::standin
