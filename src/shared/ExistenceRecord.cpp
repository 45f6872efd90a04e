#include "shared/ExistenceRecord.h"

#include <algorithm>
#include <utility>

namespace tracker {

void ExistenceRecord::read(RecordTicket asked, std::optional<bool> held) {
    if (reading_ > 0) --reading_;
    if (held && asked > knownAt_) {
        knownAt_ = asked;
        held_ = held;
    }
    settle();
}

void ExistenceRecord::saved(RecordTicket sent) {
    knownAt_ = std::max(knownAt_, sent);
    held_ = true;
    settle();
}

void ExistenceRecord::whenKnown(Use use) {
    waiting_.push_back(std::move(use));
    settle();
}

void ExistenceRecord::settle() {
    if (!held_ && reading_ > 0) return;
    // A use may ask for the record again; it waits for the next read.
    auto ready = std::exchange(waiting_, {});
    for (auto& use : ready) use(held_);
}

}  // namespace tracker
