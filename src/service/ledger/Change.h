#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/ledger/WriteMethods.h"

namespace tracker {

// One change the user made: from the tap, through any read it waits for, to the answers of its
// writes (its tries and its follow-up stores). Whoever carries the change on holds it: the read it
// waits for, the save waiting its turn, the request on its way. When the last holder lets go, the
// change tells the ledger its outcome. Main loop only.
class Change {
public:
    // `overwritable`: taken, but a change of the same subject given up before it, which sent other
    // values, may land after it.
    enum class Outcome { taken, refused, lost, unanswered, overwritable };

    // `subject` is what it changes: a later change of the same subject carries the user's newer
    // choice. `description` names it as the user would, e.g. "宝马X5: vibration alarm on".
    // `account` is the one signed in when the user made it.
    Change(std::string subject, std::string description, std::string account = {});
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    const std::string& subject() const { return subject_; }
    // Its description, with the name of its device as the service holds it now (ChangeLedger::deviceHeldAs).
    std::string description() const;
    // It changes the device `sn`, whose name its description begins with ("宝马X5: ..."): it is named
    // by the name the service holds once the answers are in, whatever a rename on its way made the
    // screen show at the tap. A change that has a device keeps it.
    void ofDevice(const std::string& sn);
    const std::string& device() const { return device_; }
    const std::string& account() const { return account_; }

    // A write of `method` goes out with `params`; the number to tell its outcome by.
    std::size_t sending(const std::string& method, WriteMethods::Params params = {});
    // A write given up unanswered is told to the ledger, which marks the later changes of the
    // subject that send other values.
    void answered(std::size_t write, Outcome outcome);
    // The write answered last had `outcome` by what its answer said, which only its receiver can
    // read (a SOAP answer's result).
    void answeredAs(Outcome outcome);
    // The user chose again since: the newer change's outcome is what counts.
    void replace() { replaced_ = true; }
    bool replaced() const { return replaced_; }
    // It has gone out: a write, or the first step of a save that waited its turn.
    void start() { started_ = true; }
    bool started() const { return started_; }
    // An earlier change of the same subject was given up, and may land after this one.
    void followGivenUp() { followsGivenUp_ = true; }
    // Whether it sent `method` with values other than `params`.
    bool sentOtherwise(const std::string& method, const WriteMethods::Params& params) const;

    // The last try of each method counts: the worst of them; a change that sent nothing is lost; one
    // taken after a change given up is overwritable.
    Outcome outcome() const;
    // As the end names it once it ended not held, by the device's name at the tap (the ledger names
    // it anew): by its description, and where a write after its
    // first failed (the store after a command, the note after a registration), by that write too,
    // e.g. "小电驴: remote cut on, then the state store".
    std::string told() const;

private:
    struct Write {
        std::string method;
        WriteMethods::Params params;
        std::optional<Outcome> outcome;
    };

    // The last try of the first method with the worst outcome; none where nothing was sent.
    const Write* deciding() const;

    std::string subject_;
    std::string description_;
    std::string device_;
    std::string account_;
    std::vector<Write> writes_;
    std::optional<std::size_t> lastAnswered_;
    bool replaced_ = false;
    bool started_ = false;
    bool followsGivenUp_ = false;
};

}  // namespace tracker
