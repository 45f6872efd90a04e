#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tracker {

// The saves of one record, sent one at a time in the order the user made them. Requests sent close
// together reach the service in any order, so a save made while another of the record is on its
// way waits for that one's answer; of several waiting saves of one kind only the newest goes out,
// since it carries the user's latest values. Every screen finds a record's sequence where the record
// is kept (SharedRecords), and a save on its way keeps its sequence alive; a waiting save must not
// own what owns its sequence. The program's end finds every save not yet answered through
// `unanswered`. Main loop only.
class SaveSequence : public std::enable_shared_from_this<SaveSequence> {
public:
    // Ends the save on its way; call it once, when its answer or failure is in.
    using Done = std::function<void()>;
    // Sends a save, reading the values it sends at that moment.
    using Send = std::function<void(Done done)>;

    // A save not yet answered, as the user would name it.
    struct Unanswered {
        // The device or account and the choice, e.g. "宝马X5: fence alarm on".
        std::string description;
        bool onItsWay = false;
        // A save on its way that a waiting save of its kind will follow: the user chose again since.
        bool replaced = false;
        bool operator==(const Unanswered&) const = default;
    };

    // Sends at once where nothing is on its way, else waits; a save of the same `kind` waiting
    // already is dropped for this one, which goes last in the line. `description` names the save
    // for the program's end.
    void submit(const std::string& kind, std::string description, Send send);
    // Whether a save is on its way.
    bool sending() const { return onItsWay_.has_value(); }
    // How many saves wait.
    std::size_t waiting() const { return waiting_.size(); }

    // Every save of every sequence that is on its way or waits, each sequence's in the order it
    // sends them.
    static std::vector<Unanswered> unanswered();

private:
    struct Named {
        std::string kind;
        std::string description;
    };
    struct Waiting {
        Named save;
        Send send;
    };

    void sendNext();
    void listUnanswered(std::vector<Unanswered>& into) const;

    std::optional<Named> onItsWay_;
    std::deque<Waiting> waiting_;
};

}  // namespace tracker
