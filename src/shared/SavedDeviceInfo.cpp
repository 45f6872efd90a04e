/*
 * Keeps one process-wide record per device serial: the device's edit values, and the newest save
 * the service accepted. startingPoint enters the opener's values into that record as a read, and
 * send records a change. taken and refused then settle the change through the ValueRecord. taken
 * also remembers the accepted save, so keepOver can lay it over any read that was asked before
 * that acceptance came.
 */
#include "shared/SavedDeviceInfo.h"

#include <optional>
#include <unordered_map>

#include "platform/core/NotificationCenter.h"

namespace tracker {

namespace {

struct Device {
    ValueRecord<SavedDeviceInfo> values;
    // When the newest save the service took went out.
    RecordTicket newestTaken = 0;
    // That save, and when its acceptance came.
    std::optional<SavedDeviceInfo> accepted;
    RecordTicket acceptedAt = 0;
};

// Entries are made on first use of a serial and are never removed. The map is a function-local
// static, so it is built on the first call.
Device& device(const std::string& sn) {
    static std::unordered_map<std::string, Device> devices;
    return devices[sn];
}

}  // namespace

SavedDeviceInfo SavedDeviceInfo::startingPoint(const SavedDeviceInfo& held) {
    auto& values = device(held.sn).values;
    values.read(recordTicket(), held);
    return values.value();
}

RecordTicket SavedDeviceInfo::send() const {
    device(sn).values.change(*this);
    return recordTicket();
}

bool SavedDeviceInfo::taken(RecordTicket sent) const {
    auto& saved = device(sn);
    saved.values.confirm(sent, *this);
    // A save sent before the newest one already taken leaves the accepted copy alone. For example,
    // with sends at 5 and 8 where 8 is taken first, 5 answering afterwards returns false.
    if (sent < saved.newestTaken) return false;
    saved.newestTaken = sent;
    saved.accepted = *this;
    saved.acceptedAt = recordTicket();
    return true;
}

void SavedDeviceInfo::refused(RecordTicket sent) const { device(sn).values.putBack(sent); }

void SavedDeviceInfo::keepOver(const std::string& sn, RecordTicket asked, Car& answer) {
    const auto& saved = device(sn);
    // Only a read asked before the acceptance came is overwritten; a read asked after it already
    // answers with the save applied.
    if (saved.accepted && asked < saved.acceptedAt) saved.accepted->writeInto(answer);
}

void SavedDeviceInfo::writeInto(Car& car) const {
    car.set(Car::tName, tname);
    car.set(Car::sim, sim);
    car.set(Car::simpwd, simpwd);
    car.set(Car::chepai, chepai);
}

void SavedDeviceInfo::post() const {
    platform::notificationCenter().post(
        kNotification, {{"sn", sn}, {"tname", tname}, {"sim", sim}, {"simpwd", simpwd}, {"chepai", chepai}});
}

SavedDeviceInfo SavedDeviceInfo::of(const platform::Notification& notice) {
    return {notice.value("sn"), notice.value("tname"), notice.value("sim"), notice.value("simpwd"),
            notice.value("chepai")};
}

}  // namespace tracker
