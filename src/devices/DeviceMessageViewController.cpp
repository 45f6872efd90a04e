/*
 * Shows one device's information rows on top of MessageVC and decides which bar items and card
 * kind apply. Each appearance asks the service again, may clear stored preferences once, reads the
 * stored SIM number into sim_ and lays the rows out at the screen height less kNavigationArea.
 * sim_ outranks recordSim() when the card kind is decided, and deviceMoved refreshes it from the
 * device's record. After each record answer the right bar items are rebuilt from the current
 * number.
 */
#include "devices/DeviceMessageViewController.h"

#include <charconv>

#include "devices/DeviceBarItems.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace tracker {

namespace {

constexpr double kNavigationArea = 64;

}  // namespace

DeviceMessageViewController::DeviceMessageViewController()
    : MessageVC(Twin{DeviceInformationRows::pushedTwin(), "加载失败，网络通讯异常", false}) {}

void DeviceMessageViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::ui::Color::white());
    followDevice();
}

void DeviceMessageViewController::viewWillAppear(bool) {
    getTrackDataServer();
    auto& prefs = platform::preferences();
    // A flag of 1 clears the stored SIM and PayTime on one appearance only; setting -1 keeps later
    // appearances from clearing again.
    if (flag_ == 1) {
        prefs.remove("SIM");
        prefs.remove("PayTime");
        flag_ = -1;
    }
    // No stored SIM leaves sim_ empty, and isIotCard then falls back to the record's own number.
    sim_ = prefs.get("SIM").value_or(std::string());
    showPreliminaryRows(platform::ui::Color::white(), platform::ui::screen().size.height - kNavigationArea);
}

bool DeviceMessageViewController::isIotCard() const {
    return DeviceInformationRows::isIotCard(sim_.empty() ? recordSim() : sim_);
}

bool DeviceMessageViewController::offersRecharge() const {
    auto& prefs = platform::preferences();
    // Any RID other than "2", an absent one included, offers recharge without looking at
    // Permision.
    if (prefs.get("RID") != "2") return true;
    const std::string permision = prefs.get("Permision").value_or(std::string());
    int bits = 0;
    // A failed parse leaves bits at 0, so no recharge. Example: Permision "6" gives 6 & 2 = 2 and
    // offers it; "5" gives 0 and does not.
    std::from_chars(permision.data(), permision.data() + permision.size(), bits);
    return (bits & 2) != 0;
}

void DeviceMessageViewController::deviceMoved() {
    // The number the user saved is the one the screen goes by, as on its next appearance.
    sim_ = device().info().value().text(Car::sim);
    MessageVC::deviceMoved();
}

void DeviceMessageViewController::recordAnswered() {
    // The bar items hold the screen only weakly, so a tap after the screen is gone does nothing.
    std::weak_ptr<DeviceMessageViewController> weak =
        std::static_pointer_cast<DeviceMessageViewController>(shared_from_this());
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> items{DeviceBarItems::whiteDoneItem("编辑", [weak] {
        if (auto me = weak.lock()) me->editDeviceMessage();
    })};
    // The call item needs a number on the record, and that number must not be an IoT card.
    if (!recordSim().empty() && !isIotCard()) {
        items.push_back(DeviceBarItems::whiteDoneItem("拨打", [weak] {
            if (auto me = weak.lock()) me->callPhone();
        }));
    }
    // Replaces the previous answer's items rather than adding to them.
    navigationItem().setRightBarButtonItems(std::move(items));
}

}  // namespace tracker
