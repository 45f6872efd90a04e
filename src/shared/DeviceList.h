#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "service/records/Car.h"
#include "shared/DeviceRecord.h"
#include "shared/ValueRecord.h"

namespace tracker {

// A list of devices put through the devices' records as one: each row goes through its device's
// record in the list's order, then every row shows its record, so a device the list names twice
// shows its later row on both; only then does each record that moved tell its watchers, once. The
// work grows with the rows, however often a device repeats. Main loop only.
class DeviceList {
public:
    // The places in the list of one device's rows.
    struct Rows {
        std::shared_ptr<DeviceRecord> device;
        std::vector<std::size_t> places;
    };

    // The rows came in an answer of `kind` to a read asked at `asked`.
    static std::vector<Rows> read(const std::vector<std::shared_ptr<Car>>& list, RecordTicket asked, Car::Answer kind);
    // The rows were handed over by another screen, read at a time unknown.
    static std::vector<Rows> hold(const std::vector<std::shared_ptr<Car>>& list);

private:
    template <class Take>
    static std::vector<Rows> putThrough(const std::vector<std::shared_ptr<Car>>& list, const Take& take);
};

}  // namespace tracker
