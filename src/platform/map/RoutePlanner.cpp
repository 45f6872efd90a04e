/*
 * Keeps the program's route planner in a Seam: routePlanner() gives a StraightRoutePlanner from
 * the factory unless installRoutePlanner put another there.
 */
#include "platform/map/RoutePlanner.h"

#include "platform/core/Seam.h"
#include "platform/map/StraightRoutePlanner.h"

namespace platform::map {

namespace {
constinit Seam<RoutePlanner> seam;
}

RoutePlanner& routePlanner() {
    return seam.get([] { return std::make_shared<StraightRoutePlanner>(); });
}

void installRoutePlanner(std::shared_ptr<RoutePlanner> planner) { seam.install(std::move(planner)); }

}  // namespace platform::map
