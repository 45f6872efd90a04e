#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "service/ledger/Change.h"

namespace tracker {

// Every change the user makes, until the service has answered it. The two routes enrol each write
// they send: in the change current where it is sent (the tap's, the read's it waited for, the
// command's whose answer it follows), else in a change of its own; and they run its answer within
// that change, so that a follow-up store or a second try sent there belongs to it. Code that
// carries a change past a wait (a read, a turn in line, a poll) holds it and sends within it. The
// program's end waits for the open changes and names those the service may not hold. Main loop only,
// but for anyInDoubt().
class ChangeLedger {
public:
    // The account whose changes are opened from now on (a sign-in).
    static void signedIn(std::string account);

    // A change not yet answered, as the end lists it.
    struct Pending {
        std::string description;
        bool onItsWay = false;
        // The user chose again since; a newer change carries the choice.
        bool replaced = false;
        bool operator==(const Pending&) const = default;
    };
    // A change that ended and that the service may not hold.
    struct Unheld {
        std::string description;
        Change::Outcome outcome;
        bool operator==(const Unheld&) const = default;
    };

    // Opens a change at the user's tap; earlier changes of its subject are replaced by it.
    static std::shared_ptr<Change> open(std::string subject, std::string description);
    // The change the code now running belongs to, if any.
    static std::shared_ptr<Change> current();
    // The current change (a store following its command joins it), else one opened as above.
    static std::shared_ptr<Change> currentOr(std::string subject, std::string description);
    // Told by the receiver of a write's answer, while it runs: the answer says the service did not
    // take the write (a SOAP answer's result, which the route cannot read).
    static void answerRefused();
    // As `answerRefused`, for an answer that refuses the write as done already (the device bound,
    // the name taken, the device no longer the sender's), which an earlier try of the same subject
    // in this run may have done: the write's outcome is that try's where it was taken or may have
    // landed (one still out, or given up, may have), else refused.
    static void answerDoneAlready();
    // Runs `work` with `change` current (none: no change is).
    static void within(std::shared_ptr<Change> change, const std::function<void()>& work);

    // The changes still open, in the order they were made; each description begins with its
    // account where more than one account made changes.
    static std::vector<Pending> pending();
    // The changes that ended refused, lost or unanswered and that no later change of their subject
    // has replaced, in the order they ended, named as `pending` names them.
    static std::vector<Unheld> unheld();
    // Any thread: whether an end now would name a change the service may not hold, one still
    // open or one ended not held.
    static bool anyInDoubt();
    // Told by an ending change.
    static void settled(const Change& change);
    // A write of `change`, of `method` with `params`, was given up unanswered: the service may carry
    // it out at any time while the program runs, after any later change of the same subject. Such
    // a change that sends other values with `method` may be overwritten; one that sends the same
    // leaves the service holding the user's last choice whatever lands.
    static void givenUp(const Change& change, const std::string& method, const WriteMethods::Params& params);
    // Whether a write of `subject` given up sent `method` with values other than `params`.
    static bool givenUpOtherwise(const std::string& subject, const std::string& method,
                                 const WriteMethods::Params& params);
    // The device `sn` goes by `name` at the service, as last read or taken: its changes are named by it.
    static void deviceHeldAs(const std::string& sn, std::string name);
    // No record holds the device `sn` any more: its name is kept only while a change names it, so
    // that a service naming new devices at every reload cannot grow the names without bound.
    static void deviceForgotten(const std::string& sn);
    // `description`, which begins with the name of the device `sn` ("宝马X5: ..."), with the name the
    // service holds the device by now; as it is where no name is known.
    static std::string namedNow(const std::string& description, const std::string& sn);
    // Forgets every change (a test's start).
    static void reset();
};

}  // namespace tracker
