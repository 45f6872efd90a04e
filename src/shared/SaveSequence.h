#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "service/ledger/Change.h"

namespace tracker {

// The saves of one record, sent one at a time in the order the user made them. Requests sent close
// together reach the service in any order, so a save made while another of the record is on its
// way waits for that one's answer; of several waiting saves of one kind only the newest goes out,
// since it carries the user's latest values. Every screen finds a record's sequence where the record
// is kept (SharedRecords), and a save on its way keeps its sequence alive; a waiting save must not
// own what owns its sequence. Each save is a change of the ledger from its submission (or a part of
// the change current then, as a command's store is), which the program's end waits for. Main loop
// only.
class SaveSequence : public std::enable_shared_from_this<SaveSequence> {
public:
    // `subject` names the record whose saves these are, the same in every session, so that a change
    // of it replaces an earlier one however long ago it was made; `keeps` is what holds the sequence
    // (its record), kept alive while a save is on its way or waits, so that a save made after every
    // screen of the record has gone still finds the sequence of the saves before it.
    // `device`: the serial number of the device whose record it is, if any, whose name the
    // descriptions of its saves begin with.
    explicit SaveSequence(std::string subject, std::weak_ptr<const void> keeps = {}, std::string device = {});

    // Ends the save on its way; call it once, when its answer or failure is in.
    using Done = std::function<void()>;
    // Sends a save, reading the values it sends at that moment.
    using Send = std::function<void(Done done)>;

    // Sends at once where nothing is on its way, else waits; a save of the same `kind` waiting
    // already is dropped for this one, which goes last in the line. `description` names the save
    // as the user would, e.g. "宝马X5: fence alarm on".
    void submit(const std::string& kind, std::string description, Send send);
    // Whether a save is on its way.
    bool sending() const { return sending_; }
    // How many saves wait.
    std::size_t waiting() const { return waiting_.size(); }
    // Runs `then` once nothing of the sequence is on its way or waits; at once where nothing is.
    void whenIdle(std::function<void()> then);

private:
    struct Waiting {
        std::string kind;
        std::shared_ptr<Change> change;
        Send send;
    };

    void sendNext();

    const std::string subject_;
    const std::weak_ptr<const void> keeps_;
    const std::string device_;
    bool sending_ = false;
    std::deque<Waiting> waiting_;
    std::vector<std::function<void()>> idle_;
};

}  // namespace tracker
