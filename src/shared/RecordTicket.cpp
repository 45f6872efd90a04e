/*
 * One static counter that starts from 1, so 0 is never handed out and sorts before every ticket.
 */
#include "shared/RecordTicket.h"

namespace tracker {

RecordTicket recordTicket() {
    static RecordTicket last = 0;
    return ++last;
}

}  // namespace tracker
