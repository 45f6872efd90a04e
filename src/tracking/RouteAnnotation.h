#pragma once

#include "tracking/RouteNodeAnnotation.h"

namespace tracker {

// A route node of the tracking screen's route mode.
class RouteAnnotation final : public RouteNodeAnnotation {};

}  // namespace tracker
