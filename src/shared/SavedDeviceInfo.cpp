#include "shared/SavedDeviceInfo.h"

#include <unordered_map>

#include "platform/core/NotificationCenter.h"

namespace tracker {

namespace {

std::string valueOf(const platform::Notification& notice, const std::string& key) {
    auto found = notice.userInfo.find(key);
    return found == notice.userInfo.end() ? std::string() : found->second;
}

}  // namespace

bool SavedDeviceInfo::takeAsNewest(RecordTicket sent) const {
    // By device: when its newest accepted save went out.
    static std::unordered_map<std::string, RecordTicket> newestTaken;
    auto& newest = newestTaken[sn];
    if (sent < newest) return false;
    newest = sent;
    return true;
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
    return {valueOf(notice, "sn"), valueOf(notice, "tname"), valueOf(notice, "sim"), valueOf(notice, "simpwd"),
            valueOf(notice, "chepai")};
}

}  // namespace tracker
