#include <algorithm>

#include "OrderVCFixture.h"
#include "commands/TVMpickerAddressView.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing_commands {
namespace {

using OrderVCRegionPickerTest = OrderVCFixture;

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

}  // namespace
}  // namespace tracker::testing_commands
