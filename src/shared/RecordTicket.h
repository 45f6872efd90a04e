#pragma once

namespace tracker {

// A point in the order in which reads go out, the user changes values and saves go out; later
// points are greater. Everything that takes one runs on the main loop.
using RecordTicket = unsigned long long;
RecordTicket recordTicket();

}  // namespace tracker
