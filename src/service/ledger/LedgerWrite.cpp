/*
 * Enrols each request as it is built: a write joins the current change, or one opened for its
 * subject, and gets its write number, while a read only remembers, weakly, the change it was sent
 * in. Answers and failures report the outcome, then run the continuation within that change.
 */
#include "service/ledger/LedgerWrite.h"

#include "service/ledger/ChangeLedger.h"

namespace tracker {

LedgerWrite::LedgerWrite(std::string_view method, const WriteMethods::Params& params) {
    if (!WriteMethods::writes(method)) {
        sentWithin_ = ChangeLedger::current();
        return;
    }
    change_ = ChangeLedger::currentOr(WriteMethods::subject(method, params), WriteMethods::description(method, params));
    write_ = change_->sending(std::string(method), params);
}

void LedgerWrite::answered(Change::Outcome outcome, const std::function<void()>& then) const {
    if (change_) {
        change_->answered(write_, outcome);
        ChangeLedger::within(change_, then);
        return;
    }
    ChangeLedger::within(sentWithin_.lock(), then);
}

void LedgerWrite::failed(const platform::net::Error& error, const std::function<void()>& then) const {
    using platform::net::FailureKind;
    // Only these failures may have reached the service; any other counts as lost.
    const bool mayHaveArrived = error.kind == FailureKind::TimedOut || error.kind == FailureKind::ConnectionClosed ||
                                error.kind == FailureKind::TooLarge;
    answered(mayHaveArrived ? Change::Outcome::unanswered : Change::Outcome::lost, then);
}

}  // namespace tracker
