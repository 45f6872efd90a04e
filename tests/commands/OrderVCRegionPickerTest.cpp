/*
 * Checks the region picker that the area alarm opens on the commands screen. Tapping the area row
 * brings up a picker on a text field inside the screen, and the picker's cancel button takes it
 * away. openAsATab places the screen as the first of two tabs, in a container pushed onto the
 * navigation stack. That lets the second test take the screen out of view in two ways, by
 * selecting the other tab or by pushing a screen over the container. Each way must remove the
 * picker and its overlay, leave the area switch off and send no area save.
 */
#include <algorithm>

#include "OrderVCFixture.h"
#include "commands/TVMpickerAddressView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing_commands {
namespace {

class OrderVCRegionPickerTest : public OrderVCFixture {
protected:
    // The screen as the first of two tabs, its reads answered with nothing stored and its area
    // switch in view.
    void openAsATab() {
        // A new container on each call, because the picker test opens the screen once for each way
        // of leaving it.
        tabs = std::make_shared<platform::ui::TabBarController>();
        screen->setCar(std::make_shared<Car>(carWith({{Car::sn, kSn}, {Car::vip_id, "1001"}, {Car::t_id, "7"},
                                                      {Car::model, "GT02D"}, {Car::carstate, "静止"}})));
        screen->setWxbd("0");
        tabs->setViewControllers({screen, std::make_shared<platform::ui::ViewController>()});
        nav->pushViewController(tabs, false);
        loop->runUntilIdle();
        settleReads();
        // The area switch sits in the last row of the second section, so scrolling there and
        // laying out creates its cell; only then does switchQY return a switch to assert on and
        // toggle.
        const int last = static_cast<int>(screen->orderArr().size()) - 1;
        screen->tableView()->scrollToRowAtIndexPath({1, last});
        screen->tableView()->layoutIfNeeded();
        ASSERT_TRUE(screen->switchQY());
    }

    std::shared_ptr<platform::ui::TabBarController> tabs;
};

TEST_F(OrderVCRegionPickerTest, TheAreaRowOpensTheRegionPickerOverTheScreen) {
    open({{Car::model, "ZA03D"}, {Car::ctrl, "3145744"}, {Car::stat, "4194304"}});
    const auto& titles = screen->setupArr();
    const int row = static_cast<int>(std::find(titles.begin(), titles.end(), "区域报警") - titles.begin());
    ASSERT_LT(row, static_cast<int>(titles.size()));
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, row});

    const auto field = platform::ui::firstResponder();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isDescendantOf(*screen->view()));
    const auto wheels = std::dynamic_pointer_cast<platform::ui::PickerView>(field->inputView());
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->titleForRow(0, 0), "北京");
    ASSERT_TRUE(platform::ui::UiDriver(window).tapText("取消"));
    EXPECT_FALSE(platform::ui::firstResponder());
}

// The area switch opens the picker; the screen then stops being shown, by another tab or a screen
// pushed over its container, and comes back.
TEST_F(OrderVCRegionPickerTest, ThePickerGoesWithItsScreenAsItsCancelWouldTakeIt) {
    for (const bool tabSwitch : {true, false}) {
        const char* way = tabSwitch ? "another tab" : "a screen pushed over";
        const auto away = [&](bool go) {
            if (tabSwitch) {
                tabs->setSelectedIndex(go ? 1 : 0);
            } else if (go) {
                nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
            } else {
                nav->popViewControllerAnimated(false);
            }
            loop->runUntilIdle();
        };
        openAsATab();
        // The overlay count before the toggle, so the picker's overlay can be told apart from any
        // overlays the window already had.
        const auto overlays = window->overlays().size();
        screen->switchQY()->userToggle();
        ASSERT_TRUE(platform::ui::firstResponder()) << way;
        ASSERT_GT(window->overlays().size(), overlays) << way;

        // Leaving the screen must do what the picker's cancel does: no first responder, the
        // overlay count back to its earlier value, and the switch turned back off.
        away(true);
        EXPECT_FALSE(platform::ui::firstResponder()) << way;
        EXPECT_EQ(window->overlays().size(), overlays) << way;
        EXPECT_FALSE(screen->switchQY()->isOn()) << way;
        away(false);
        // The reads made on coming back are answered before checking that nothing reopened and no
        // area save went out.
        settleReads();
        EXPECT_FALSE(platform::ui::firstResponder()) << way;
        EXPECT_FALSE(screen->switchQY()->isOn()) << way;
        EXPECT_EQ(sent("upOrAddQY"), 0u) << way;
        // Each pass starts from a new screen, which openAsATab then places in a new container.
        replaceScreen();
    }
}

}  // namespace
}  // namespace tracker::testing_commands
