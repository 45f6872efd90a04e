/*
 * Holds one device's info and owner as two value records. It watches each so that any move reaches
 * tellWhereMoved, which tells the screens only where the value or the service's copy differs from
 * what they were last told. read and hold lay an answer's fields over what the service was known
 * to hold, then write the record's values back into the row. Both pause the watchers around their
 * two takes, so the screens are told at most once.
 */
#include "shared/DeviceRecord.h"

#include <utility>

#include "service/ledger/ChangeLedger.h"
#include "shared/SharedRecords.h"

namespace tracker {

namespace {

// Reads of a copy whose time is unknown count as asked before every other.
constexpr RecordTicket kUnknownAge = 0;

}  // namespace

// The inner watches use `info_` and `owner_`, which are declared before `infoMoves_` and
// `ownerMoves_` and so exist when these run.
DeviceRecord::DeviceRecord(std::string sn)
    : sn_(std::move(sn)),
      infoMoves_(info_.watch([this](const DeviceFields&) { tellWhereMoved(); })),
      ownerMoves_(owner_.watch([this](const DeviceFields&) { tellWhereMoved(); })) {}

DeviceRecord::~DeviceRecord() {
    // Records made for rows without a number are never reported to the ledger.
    if (!sn_.empty()) ChangeLedger::deviceForgotten(sn_);
}

platform::Observation DeviceRecord::watch(std::function<void()> moved) {
    auto watching = std::make_shared<platform::Observation>(watchers_.add(std::move(moved)));
    // The returned observation captures the record's own shared pointer, so the record outlives
    // every watch; ending the observation resets the inner one.
    return platform::Observation([watching, held = weak_from_this().lock()] { watching->reset(); });
}

void DeviceRecord::resumeWatchers() {
    // Only the resume that brings the count back to zero tells the watchers; unbalanced calls
    // leave them waiting or never paused.
    if (--pauses_ == 0) tellWhereMoved();
}

void DeviceRecord::tellWhereMoved() {
    if (pauses_ > 0) return;
    // The held name goes to the ledger on every unpaused move, even one that then tells the
    // watchers nothing.
    if (const auto name = info_.taken().get(Car::tName); name && !sn_.empty()) ChangeLedger::deviceHeldAs(sn_, *name);
    const auto told = [](const std::pair<DeviceFields, DeviceFields>& was, const ValueRecord<DeviceFields>& now) {
        return was.first == now.value() && was.second == now.taken();
    };
    // Both the value and the service's copy are compared, so a read confirming a pending change
    // still tells, though the value stays.
    if (told(toldInfo_, info_) && told(toldOwner_, owner_)) return;
    toldInfo_ = {info_.value(), info_.taken()};
    toldOwner_ = {owner_.value(), owner_.taken()};
    watchers_.tell();
}

SaveSequence& DeviceRecord::saves(const std::string& name) {
    auto& sequence = saves_[name];
    if (!sequence) sequence = SharedRecords::deviceSaves(sn_, name, weak_from_this());
    return *sequence;
}

std::string DeviceRecord::heldName(const std::string& otherwise) const {
    return info_.taken().get(Car::tName).value_or(otherwise);
}

const std::shared_ptr<DeviceFence>& DeviceRecord::fence() {
    if (!fence_) fence_ = std::make_shared<DeviceFence>(SharedRecords::deviceSaves(sn_, "fence", weak_from_this()));
    return fence_;
}

void DeviceRecord::take(ValueRecord<DeviceFields>& record, RecordTicket asked, const DeviceFields& carried) {
    // An answer carrying none of these fields leaves the record as it is.
    if (carried == DeviceFields()) return;
    // A field the answer lacks keeps what the service was known to hold.
    DeviceFields read = record.taken();
    // E.g. the service's copy holds tName and sim and the answer carries only sim: the record
    // takes the old tName with the new sim.
    read.over(carried);
    record.read(asked, read);
}

void DeviceRecord::read(RecordTicket asked, Car& answer, Car::Answer kind) {
    pauseWatchers();
    take(info_, asked, DeviceFields::of(answer, kInfoFields, kind));
    take(owner_, asked, DeviceFields::of(answer, kOwnerFields, kind));
    writeInto(answer);
    resumeWatchers();
}

void DeviceRecord::hold(Car& copy) {
    pauseWatchers();
    // Ticket 0 is never handed out, so this read sorts before every real one.
    take(info_, kUnknownAge, DeviceFields::of(copy, kInfoFields));
    take(owner_, kUnknownAge, DeviceFields::of(copy, kOwnerFields));
    writeInto(copy);
    resumeWatchers();
}

void DeviceRecord::writeInto(Car& car) const {
    info_.value().writeInto(car);
    owner_.value().writeInto(car);
}

}  // namespace tracker
