#pragma once

#include "tracking/RouteNodeAnnotation.h"

namespace tracker {

// A route node of the tracking tab's route mode.
class RouteAnnotations final : public RouteNodeAnnotation {};

}  // namespace tracker
