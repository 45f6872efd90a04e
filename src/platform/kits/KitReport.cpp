#include "platform/kits/KitReport.h"

#include <utility>

#include "platform/core/Log.h"

namespace platform::kits {

namespace {

// Kits are driven from the main loop only, so the sink needs no lock.
KitReportSink& currentSink() {
    static KitReportSink sink;
    return sink;
}

}  // namespace

void reportKitAction(std::string_view line) {
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    log(line);
}

KitReportSink setKitReportSink(KitReportSink sink) {
    std::swap(currentSink(), sink);
    return sink;
}

}  // namespace platform::kits
