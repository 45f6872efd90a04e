#pragma once

#include "shared/RecordTicket.h"

namespace tracker {

// The requests a screen sends for one record or list, each known by the point it was asked at,
// which its answer brings back to the screen and to the records it reads into. Answers arrive in
// any order and an older one must never undo a newer one. Where each request asks for the same
// thing again (a repeated read), an answer is taken where it is newer than every answer taken
// before, also while later requests are still out (`take`). Where a later request asks for
// something else (another period, another order), only the newest request's answer counts
// (`isLatest`). Main loop only.
class NewerAnswers {
public:
    // A request goes out now: the point it is asked at.
    RecordTicket next() {
        asked_ = recordTicket();
        return asked_;
    }
    // True where no request asked after `asked` has been taken; its answer is then the newest taken.
    bool take(RecordTicket asked) {
        if (asked <= taken_) return false;
        taken_ = asked;
        return true;
    }
    // True where no request was asked after `asked`.
    bool isLatest(RecordTicket asked) const { return asked == asked_; }

private:
    RecordTicket asked_ = 0;
    RecordTicket taken_ = 0;
};

}  // namespace tracker
