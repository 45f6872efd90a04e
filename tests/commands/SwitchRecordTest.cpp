/*
 * Checks that showing a switch record on a view overwrites whatever state the view held. Later
 * changes and putBack reach the view already shown, and a switch never read has no view and stays
 * off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/SwitchRecord.h"

namespace tracker {
namespace {

TEST(SwitchRecordTest, TheViewShowsTheRecordWhateverItShowedBefore) {
    SwitchRecord record;
    record[CommandSwitch::vibration].read(recordTicket(), true);
    auto view = std::make_shared<platform::ui::Switch>(platform::ui::Rect{});
    record.show(CommandSwitch::vibration, view);
    EXPECT_TRUE(view->isOn());
    record[CommandSwitch::vibration].change(false);
    view->setOn(true);  // a row built from something else
    record.show(CommandSwitch::vibration, view);
    EXPECT_FALSE(view->isOn());
    // putBack returns the switch to the value read at the start, and the view shown earlier
    // follows without another show call.
    record[CommandSwitch::vibration].putBack();
    EXPECT_TRUE(view->isOn());
    EXPECT_EQ(record.view(CommandSwitch::vibration), view);
    EXPECT_EQ(record.view(CommandSwitch::sleep), nullptr);
    EXPECT_FALSE(record.isOn(CommandSwitch::sleep)) << "each switch on its own";
}

}  // namespace
}  // namespace tracker
