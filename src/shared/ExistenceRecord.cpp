#include "shared/ExistenceRecord.h"

#include <algorithm>
#include <iterator>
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
    adding_ = false;
    settle();
}

void ExistenceRecord::notAdded() {
    adding_ = false;
    settle();
}

void ExistenceRecord::whenKnown(Use use) {
    waiting_.push_back(std::move(use));
    settle();
}

void ExistenceRecord::settle() {
    // A use may ask for the record again, or send an add that the uses after it wait for.
    auto ready = std::exchange(waiting_, {});
    for (auto use = ready.begin(); use != ready.end(); ++use) {
        if (!known()) {
            waiting_.insert(waiting_.begin(), std::make_move_iterator(use), std::make_move_iterator(ready.end()));
            return;
        }
        (*use)(held_);
    }
}

}  // namespace tracker
