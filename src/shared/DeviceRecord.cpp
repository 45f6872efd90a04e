#include "shared/DeviceRecord.h"

#include <utility>

namespace tracker {

namespace {

// Reads of a copy whose time is unknown count as asked before every other.
constexpr RecordTicket kUnknownAge = 0;

}  // namespace

DeviceRecord::DeviceRecord(std::string sn)
    : sn_(std::move(sn)),
      infoMoves_(info_.watch([this](const DeviceFields& now) { tell(toldInfo_, now); })),
      ownerMoves_(owner_.watch([this](const DeviceFields& now) { tell(toldOwner_, now); })) {}

void DeviceRecord::tell(DeviceFields& told, const DeviceFields& now) {
    if (now == told) return;
    told = now;
    watchers_.tell();
}

SaveSequence& DeviceRecord::saves(const std::string& name) {
    auto& sequence = saves_[name];
    if (!sequence) sequence = std::make_shared<SaveSequence>();
    return *sequence;
}

void DeviceRecord::take(ValueRecord<DeviceFields>& record, RecordTicket asked, const Car& answer,
                        std::span<const Car::Field> which) {
    const DeviceFields carried = DeviceFields::of(answer, which);
    if (carried == DeviceFields()) return;
    // A field the answer lacks keeps what the service was known to hold.
    DeviceFields read = record.taken();
    read.over(carried);
    record.read(asked, read);
}

void DeviceRecord::read(RecordTicket asked, Car& answer) {
    take(info_, asked, answer, kInfoFields);
    take(owner_, asked, answer, kOwnerFields);
    writeInto(answer);
}

void DeviceRecord::hold(Car& copy) { read(kUnknownAge, copy); }

void DeviceRecord::writeInto(Car& car) const {
    info_.value().writeInto(car);
    owner_.value().writeInto(car);
}

}  // namespace tracker
