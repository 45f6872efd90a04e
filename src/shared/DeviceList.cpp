/*
 * Groups a list's rows by device number and puts each row through its device's shared record while
 * that record's watchers are paused. It then writes each record's values back into every row of
 * its device, and only after that resumes the watchers. read and hold differ only in what each row
 * does to its record.
 */
#include "shared/DeviceList.h"

#include <functional>
#include <map>
#include <string>

#include "shared/SharedRecords.h"

namespace tracker {

template <class Take>
std::vector<DeviceList::Rows> DeviceList::putThrough(const std::vector<std::shared_ptr<Car>>& list, const Take& take) {
    std::vector<Rows> devices;
    // Where each device's rows are in `devices`, by the device's number.
    std::map<std::string, std::size_t, std::less<>> found;
    for (std::size_t place = 0; place < list.size(); ++place) {
        if (!list[place]) continue;
        Car& row = *list[place];
        std::string sn = row.get(Car::sn).value_or(std::string());
        // Rows without a number share no record, so each is a device of its own.
        const auto [known, added] = sn.empty() ? std::pair(found.end(), true) : found.try_emplace(sn, devices.size());
        if (added) {
            devices.push_back({SharedRecords::device(sn), {}});
            devices.back().device->pauseWatchers();
        }
        // The index stored at a device's first row stays valid however much `devices` grows,
        // whereas a reference taken then would not.
        Rows& device = added ? devices.back() : devices[known->second];
        device.places.push_back(place);
        take(*device.device, row);
    }
    // The write-back waits until every row was taken, so with rows A1, B, A2 of devices A and B,
    // A1 shows A2's values too.
    for (const Rows& device : devices) {
        for (const std::size_t place : device.places) device.device->writeInto(*list[place]);
    }
    for (const Rows& device : devices) device.device->resumeWatchers();
    return devices;
}

std::vector<DeviceList::Rows> DeviceList::read(const std::vector<std::shared_ptr<Car>>& list, RecordTicket asked,
                                               Car::Answer kind) {
    return putThrough(list, [asked, kind](DeviceRecord& device, Car& row) { device.read(asked, row, kind); });
}

std::vector<DeviceList::Rows> DeviceList::hold(const std::vector<std::shared_ptr<Car>>& list) {
    return putThrough(list, [](DeviceRecord& device, Car& row) { device.hold(row); });
}

}  // namespace tracker
