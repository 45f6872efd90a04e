#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Observation.h"
#include "service/records/Car.h"
#include "shared/DeviceFence.h"
#include "shared/DeviceFields.h"
#include "shared/SaveSequence.h"
#include "shared/ValueRecord.h"
#include "shared/Watchers.h"

namespace tracker {

// One device as every screen that shows it has it: its name, numbers and remark and its owner as
// the service last took them, with the user's change on its way over them; its fence; and the
// sequences its records' saves go out in. Screens find it by the device's `sn` (SharedRecords),
// put each read of the device through it and watch it, so a change taken while a screen is hidden
// reaches that screen too. Its saves keep it alive while one is on its way. Main loop only.
class DeviceRecord : public std::enable_shared_from_this<DeviceRecord> {
public:
    // What the edit screen saves.
    static constexpr Car::Field kInfoFields[] = {Car::tName, Car::sim, Car::simpwd, Car::chepai};
    // What a transfer moves.
    static constexpr Car::Field kOwnerFields[] = {Car::vip_id, Car::parent};

    explicit DeviceRecord(std::string sn);
    ~DeviceRecord();
    DeviceRecord(const DeviceRecord&) = delete;
    DeviceRecord& operator=(const DeviceRecord&) = delete;

    const std::string& sn() const { return sn_; }
    ValueRecord<DeviceFields>& info() { return info_; }
    const ValueRecord<DeviceFields>& info() const { return info_; }
    ValueRecord<DeviceFields>& owner() { return owner_; }
    // The device's name as the service holds it, what a change of the device is named by;
    // `otherwise` (a screen's copy's) while no read has told the record.
    std::string heldName(const std::string& otherwise) const;
    const std::shared_ptr<DeviceFence>& fence();
    // The sequence the saves of the device's record `name` go out in ("deviceInfo", "state", ...):
    // the device's, whichever account's record asks, since the service holds one state per device.
    SaveSequence& saves(const std::string& name);

    // A read of the device asked at `asked` brought `answer`, of `kind`: the record takes the
    // fields it carries unless something newer is known, and the answer becomes the record's values.
    void read(RecordTicket asked, Car& answer, Car::Answer kind);
    // `copy` came from another screen, read at a time unknown: older than any read the record has
    // taken, and the record's values over it.
    void hold(Car& copy);
    void writeInto(Car& car) const;

    // Runs `moved` each time the name, numbers, remark or owner move, for as long as the observation
    // lives; the observation holds the record, so what its watcher shows stays known. `moved` holds
    // its screen weakly.
    [[nodiscard]] platform::Observation watch(std::function<void()> moved);
    // Until as many `resumeWatchers` follow, the watchers wait; the last tells them once where the
    // record moved meanwhile. A list that names the device many times is read in one such wait.
    void pauseWatchers() { ++pauses_; }
    void resumeWatchers();

private:
    // Tells the watchers, unless paused, where the record differs from what they were last told, in
    // its values or in what the service holds: a read that brings what the record holds moves nothing.
    void tellWhereMoved();
    // Where `carried` holds fields, `record` takes them as read at `asked`.
    static void take(ValueRecord<DeviceFields>& record, RecordTicket asked, const DeviceFields& carried);

    std::string sn_;
    ValueRecord<DeviceFields> info_;
    ValueRecord<DeviceFields> owner_;
    std::shared_ptr<DeviceFence> fence_;
    std::map<std::string, std::shared_ptr<SaveSequence>, std::less<>> saves_;
    Watchers<> watchers_;
    int pauses_ = 0;
    // The value and what the service holds, as the watchers were last told them.
    std::pair<DeviceFields, DeviceFields> toldInfo_, toldOwner_;
    platform::Observation infoMoves_, ownerMoves_;
};

}  // namespace tracker
