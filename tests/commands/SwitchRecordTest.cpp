#include <gtest/gtest.h>

#include <memory>

#include "commands/SwitchRecord.h"

namespace tracker {
namespace {

TEST(SwitchRecordTest, AChangeHoldsAgainstReadsUntilItIsConfirmedOrPutBack) {
    SwitchRecord record;
    record.read(CommandSwitch::area, true);
    record.change(CommandSwitch::area, false);
    record.read(CommandSwitch::area, true);
    EXPECT_FALSE(record.isOn(CommandSwitch::area)) << "the save in flight decides";
    EXPECT_TRUE(record.putBack(CommandSwitch::area));
    EXPECT_TRUE(record.isOn(CommandSwitch::area));
    EXPECT_FALSE(record.putBack(CommandSwitch::area)) << "nothing open any more";

    record.change(CommandSwitch::area, false);
    record.confirm(CommandSwitch::area, false);
    EXPECT_FALSE(record.putBack(CommandSwitch::area));
    EXPECT_FALSE(record.isOn(CommandSwitch::area));
    record.read(CommandSwitch::area, true);
    EXPECT_TRUE(record.isOn(CommandSwitch::area));
    EXPECT_FALSE(record.isOn(CommandSwitch::overspeed)) << "each switch on its own";
}

TEST(SwitchRecordTest, TheViewShowsTheRecordWhateverItShowedBefore) {
    SwitchRecord record;
    record.read(CommandSwitch::vibration, true);
    auto view = std::make_shared<platform::ui::Switch>(platform::ui::Rect{});
    record.show(CommandSwitch::vibration, view);
    EXPECT_TRUE(view->isOn());
    record.change(CommandSwitch::vibration, false);
    view->setOn(true);  // a row built from something else
    record.show(CommandSwitch::vibration, view);
    EXPECT_FALSE(view->isOn());
    record.putBack(CommandSwitch::vibration);
    EXPECT_TRUE(view->isOn());
    EXPECT_EQ(record.view(CommandSwitch::vibration), view);
    EXPECT_EQ(record.view(CommandSwitch::sleep), nullptr);
}

}  // namespace
}  // namespace tracker
