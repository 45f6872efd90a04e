#pragma once

#include "platform/ui/ControllerRegistry.h"

namespace tracker {

// Registers the screens that are created by class name (the tabs of the device container).
void registerScreens(platform::ui::ControllerRegistry& registry);

}  // namespace tracker
