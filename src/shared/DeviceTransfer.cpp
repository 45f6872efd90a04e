/*
 * Keeps the latest taken transfer of each device in one process-wide map, with the ticket it was
 * taken at; a later transfer of the device replaces it. keepOver lays it over any answer to a read
 * asked before that ticket. The notice carries the same three values that `of` reads back.
 */
#include "shared/DeviceTransfer.h"

#include <unordered_map>

#include "platform/core/NotificationCenter.h"

namespace tracker {

namespace {

struct Taken {
    DeviceTransfer transfer;
    RecordTicket at = 0;
};

std::unordered_map<std::string, Taken>& takenTransfers() {
    static std::unordered_map<std::string, Taken> taken;
    return taken;
}

}  // namespace

void DeviceTransfer::taken() const { takenTransfers()[sn] = {*this, recordTicket()}; }

void DeviceTransfer::keepOver(const std::string& sn, RecordTicket asked, Car& answer) {
    const auto& taken = takenTransfers();
    const auto found = taken.find(sn);
    // Strictly older reads only: a read asked after the transfer was taken shows the owner the
    // service reports. Entries are never removed.
    if (found != taken.end() && asked < found->second.at) found->second.transfer.writeInto(answer);
}

void DeviceTransfer::writeInto(Car& car) const {
    car.set(Car::vip_id, vipID);
    car.set(Car::parent, accountName);
}

void DeviceTransfer::post() const {
    platform::notificationCenter().post(kNotification, {{"sn", sn}, {"vip_id", vipID}, {"parent", accountName}});
}

DeviceTransfer DeviceTransfer::of(const platform::Notification& notice) {
    return {notice.value("sn"), notice.value("vip_id"), notice.value("parent")};
}

}  // namespace tracker
