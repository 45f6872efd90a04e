/*
 * Answers the alarm methods. answer() first sorts the method into a read or a save. It then checks
 * the signature over the subject parameter and finds the device whose field equals that parameter.
 * Reads and saves go through records_, a map from t_id to Record. Overspeed and area reads answer
 * "0" until a save has set their stored flag. selCheckedZD reads the device's own "checked" field
 * instead, and upBtnWL writes the "aco" tag of the matching fence rather than a record.
 */
#include "standin/AlarmDesk.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tracker::standin {

namespace {

// The geofence read (selWL) is the service's own: it answers the fence with the contact below.
constexpr std::array<std::string_view, 3> kReads = {"selCS", "selQY", "selCheckedZD"};
constexpr std::array<std::string_view, 4> kSaves = {"upOrAddCS", "remindME", "upBtnWL", "upOrAddQY"};

// A missing parameter reads as an empty string. An absent add-or-update flag therefore never
// equals "0" or "1" and is refused.
std::string param(const AlarmDesk::Params& params, std::string_view name) {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// Linear search that returns the first pair with the tag, or empty when there is none.
std::string fieldOf(const DeviceFields& fields, std::string_view tag) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == tag; });
    return it == fields.end() ? std::string() : it->second;
}

template <std::size_t N>
bool among(std::string_view method, const std::array<std::string_view, N>& methods) {
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

}  // namespace

// Reads come first, then saves, each in its array's order.
std::vector<std::string_view> AlarmDesk::methods() {
    std::vector<std::string_view> all(kReads.begin(), kReads.end());
    all.insert(all.end(), kSaves.begin(), kSaves.end());
    return all;
}

std::optional<AlarmDesk::Answer> AlarmDesk::answer(const std::string& method, const Params& params,
                                                   std::vector<DemoDevice>& devices, std::vector<DemoFence>& fences,
                                                   const CommandDesk::SignatureCheck& signedBy) {
    const bool isRead = among(method, kReads);
    if (!isRead && !among(method, kSaves)) return std::nullopt;
    // Reads name the device by "sn", saves by "t_id". An absent parameter is empty and matches a
    // device whose field is empty or missing.
    const std::string subject = isRead ? "sn" : "t_id";
    // A failed signature answers "-1" before any device is looked up. An unknown device answers
    // "0".
    if (!signedBy(params, {subject})) return Answer{"-1", {}};
    auto device = std::find_if(devices.begin(), devices.end(),
                               [&](const DemoDevice& d) { return fieldOf(d.fields, subject) == param(params, subject); });
    if (device == devices.end()) return Answer{"0", {}};
    // save() takes t_id from the parameters again; the device found only has to exist.
    return isRead ? read(method, *device) : save(method, params, fences);
}

AlarmDesk::Answer AlarmDesk::read(const std::string& method, DemoDevice& device) const {
    if (method == "selCheckedZD") return {"1", {{{"checked", fieldOf(device.fields, "checked")}}}};
    auto it = records_.find(fieldOf(device.fields, "t_id"));
    // A default Record has both stored flags false, so a device never saved reads "0".
    const Record none;
    const Record& record = it == records_.end() ? none : it->second;
    if (method == "selCS") {
        if (!record.overspeedStored) return {"0", {}};
        return {"1", {{{"tel", record.tel}, {"email", record.email}, {"spe", record.spe}, {"aco", record.aco}}}};
    }
    // The only read left here is selQY, the area alarm.
    if (!record.areaStored) return {"0", {}};
    return {"1", {{{"platename", record.platename}, {"plateaco", record.plateaco}, {"platetypes", record.platetypes}}}};
}

AlarmDesk::Answer AlarmDesk::save(const std::string& method, const Params& params, std::vector<DemoFence>& fences) {
    const std::string tId = param(params, "t_id");
    if (method == "upBtnWL") {
        auto fence = std::find_if(fences.begin(), fences.end(),
                                  [&](const DemoFence& f) { return fieldOf(f, "t_id") == tId; });
        // No fence with this t_id answers "0". Otherwise the fence's "aco" tag is replaced, or
        // appended when the fence lacks one.
        if (fence == fences.end()) return {"0", {}};
        auto aco = std::find_if(fence->begin(), fence->end(), [](const auto& f) { return f.first == "aco"; });
        if (aco == fence->end()) {
            fence->emplace_back("aco", param(params, "aco"));
        } else {
            aco->second = param(params, "aco");
        }
        return {"1", {}};
    }
    // operator[] creates an empty record for the t_id even when the flag check below then refuses
    // the save.
    Record& record = records_[tId];
    const bool area = method == "upOrAddQY";
    // A reference into the map entry, so setting it at the end persists. remindME and upOrAddCS
    // share overspeedStored.
    bool& stored = area ? record.areaStored : record.overspeedStored;
    // The save's flag says whether it adds ("0") or updates ("1") the record; one that does not
    // match what is stored is refused, as an add of a record already there or an update of none.
    const std::string flag = param(params, area ? "isqy" : method == "remindME" ? "isexist" : "iscs");
    // Example: a first upOrAddCS with iscs "0" finds nothing stored and is taken. A second with
    // iscs "0" is refused, since "1" is now expected, and after that a remindME also needs isexist
    // "1".
    if (flag != (stored ? "1" : "0")) return {"0", {}};
    if (method == "upOrAddCS") {
        record.spe = param(params, "spe");
        record.aco = param(params, "aco");
    } else if (method == "remindME") {
        record.tel = param(params, "tel");
        record.email = param(params, "email");
    } else {
        record.plateaco = param(params, "plateaco");
        record.platetypes = param(params, "platetypes");
        record.platename = param(params, "platename");
    }
    // Every save taken overwrites tname, with empty text when the parameter is absent.
    record.tname = param(params, "tname");
    stored = true;
    return {"1", {}};
}

AlarmDesk::Record AlarmDesk::record(const std::string& tId) const {
    auto it = records_.find(tId);
    // Returns a copy. Both flags are false when nothing was saved.
    return it == records_.end() ? Record() : it->second;
}

CommandDesk::Item AlarmDesk::contactTags(const std::string& tId) const {
    auto it = records_.find(tId);
    // A device with no record gives no tags. One with a record gives both tags, even when they are
    // empty.
    if (it == records_.end()) return {};
    return {{"tel", it->second.tel}, {"email", it->second.email}};
}

}  // namespace tracker::standin
