#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "shared/ValueRecord.h"

namespace tracker {

// Whether the service holds a record that saves add or update: unknown until a read of it tells,
// then what the newest read found, and held from the moment the service took a save of it, whatever
// a read asked before that save says. A save that must tell the service which to do waits here
// until the record is known, and while a save that adds it is on its way, until that one ended.
class ExistenceRecord {
public:
    // Runs with whether the record is held, or with none where every read on its way ended
    // without telling.
    using Use = std::function<void(std::optional<bool> held)>;

    std::optional<bool> held() const { return held_; }
    bool reading() const { return reading_ > 0; }

    // A read of the record went out.
    void asked() { ++reading_; }
    // The read asked at `asked` ended: it found the record held or not, or (none) told nothing.
    // Dropped where a newer read or a save taken since tells otherwise.
    void read(RecordTicket asked, std::optional<bool> held);
    // A save that adds the record went out.
    void adding() { adding_ = true; }
    // The save that adds the record failed: the next save waiting adds it in its place.
    void notAdded();
    // A save that went out at `sent` was taken: the record is held from now on.
    void saved(RecordTicket sent);
    // Runs `use` at once where the record is known, else once a read on its way ends.
    void whenKnown(Use use);

private:
    // Whether a waiting save can tell the service which to do.
    bool known() const { return held_ ? *held_ || !adding_ : reading_ == 0; }
    void settle();

    std::optional<bool> held_;
    RecordTicket knownAt_ = 0;
    int reading_ = 0;
    bool adding_ = false;
    std::vector<Use> waiting_;
};

}  // namespace tracker
