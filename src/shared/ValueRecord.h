#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Observation.h"
#include "shared/RecordTicket.h"
#include "shared/Watchers.h"

namespace tracker {

// Where one value the user can change stands: what the service said or took last, and the user's
// change on its way. Answers come in any order; an answer older than what the record already holds
// never overwrites it, so a save sends what the user set, and a failed one puts back what the
// service last took.
template <class Value>
class ValueRecord {
public:
    using Draw = std::function<void(const Value&)>;

    ValueRecord() = default;
    // Holds `value` until a read or a change moves it.
    explicit ValueRecord(Value value) : value_(std::move(value)) {}

    const Value& value() const { return value_; }
    // What the service said or took last: the value, or what a change on its way would put back.
    const Value& taken() const { return before_ ? *before_ : value_; }
    // Whether the user changed the value after `at`.
    bool changedSince(RecordTicket at) const { return changedAt_ > at; }
    // Whether a read, a change or a save has set the value since the record was made.
    bool known() const { return knownAt_ != 0 || changedAt_ != 0; }

    // A read asked at `asked` answered `value`. Dropped where the user changed the value, or a newer
    // read or save answered, since it was asked. With a change on its way the change stays shown and
    // the answer is what a failure puts back. True where the answer was taken.
    bool read(RecordTicket asked, const Value& value) {
        if (asked < changedAt_ || asked < knownAt_) return false;
        knownAt_ = asked;
        if (before_) {
            *before_ = value;
        } else {
            stand(value);
        }
        return true;
    }
    // The user's change: shown at once, and what the next save sends. What a failure puts back
    // stays what the service last took, however many changes are on their way.
    void change(const Value& value) {
        if (!before_) before_ = value_;
        changedAt_ = recordTicket();
        stand(value);
    }
    // A save that went out at `sent` was taken as `value`. A change made after it stays shown; a
    // change made after it and already put back leaves the value to this save, unless something
    // newer is known. The service may have served a read asked while the save was on its way
    // before it applied the save, so such a read, answering now or later, is older than the save.
    void confirm(RecordTicket sent, const Value& value) {
        const bool newest = sent >= knownAt_;
        knownAt_ = recordTicket();
        if (sent < changedAt_) {
            if (!newest) return;
            if (before_) {
                *before_ = value;
            } else {
                stand(value);
            }
            return;
        }
        before_.reset();
        stand(value);
        settle();
    }
    // A save that went out at `sent` failed: the value goes back to what the service last took,
    // unless the user changed it again since. True where the value moved.
    bool putBack(RecordTicket sent) {
        if (!before_ || sent < changedAt_) return false;
        std::optional<Value> back;
        back.swap(before_);
        const bool moved = *back != value_;
        if (moved) stand(*back);
        settle();
        return moved;
    }
    // The latest change was called off or failed before any save of it went out.
    bool putBack() { return putBack(recordTicket()); }

    // Runs `then` once no change is on its way: at once where none is, else when the service has
    // taken or refused the last one. A save of another record that carries this value waits so,
    // and never sends a change the service may still refuse.
    void whenSettled(std::function<void()> then) {
        if (!before_) return then();
        settled_.push_back(std::move(then));
    }

    // Runs `draw` with the value each time the record moves it, for as long as the observation
    // lives; every watcher is told.
    [[nodiscard]] platform::Observation watch(Draw draw) { return watchers_.add(std::move(draw)); }

private:
    void stand(const Value& value) {
        value_ = value;
        watchers_.tell(value_);
    }
    void settle() {
        for (auto& then : std::exchange(settled_, {})) then();
    }

    Value value_{};
    // What the service last took, while a change is on its way.
    std::optional<Value> before_;
    RecordTicket changedAt_ = 0;
    // The point the value is known at: the newest read or save taken.
    RecordTicket knownAt_ = 0;
    Watchers<const Value&> watchers_;
    std::vector<std::function<void()>> settled_;
};

}  // namespace tracker
