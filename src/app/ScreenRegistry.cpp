/*
 * Registers four screen classes in the given registry, each under its own class name, so they can
 * later be made from that name.
 */
#include "app/ScreenRegistry.h"

#include "commands/OrderVC.h"
#include "devices/MessageVC.h"
#include "replay/HistoryVC.h"
#include "tracking/OtherTrackVC.h"

namespace tracker {

void registerScreens(platform::ui::ControllerRegistry& registry) {
    registry.registerClass<OtherTrackVC>("OtherTrackVC");
    registry.registerClass<HistoryVC>("HistoryVC");
    registry.registerClass<OrderVC>("OrderVC");
    registry.registerClass<MessageVC>("MessageVC");
}

}  // namespace tracker
