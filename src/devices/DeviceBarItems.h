#pragma once

#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace tracker {

// The bar items the device screens share: white text items and the "返回" image button.
class DeviceBarItems {
public:
    static std::shared_ptr<platform::ui::BarButtonItem> whiteDoneItem(std::string title,
                                                                      platform::ui::BarButtonItem::Action action);
    static std::shared_ptr<platform::ui::BarButtonItem> backItem(platform::ui::BarButtonItem::Action action);
};

}  // namespace tracker
