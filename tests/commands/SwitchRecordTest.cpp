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
    record[CommandSwitch::vibration].putBack();
    EXPECT_TRUE(view->isOn());
    EXPECT_EQ(record.view(CommandSwitch::vibration), view);
    EXPECT_EQ(record.view(CommandSwitch::sleep), nullptr);
    EXPECT_FALSE(record.isOn(CommandSwitch::sleep)) << "each switch on its own";
}

// Each step happens at its own point in the order; a read or save carries the point it went out at.
class ValueRecordTest : public ::testing::Test {
protected:
    ValueRecord<std::string> record;
    std::string drawn;
    void SetUp() override {
        record.watch([this](const std::string& value) { drawn = value; });
        record.read(recordTicket(), "stored");
    }
};

TEST_F(ValueRecordTest, ALateReadAskedBeforeTheChangeNeverUndoesIt) {
    const RecordTicket asked = recordTicket();
    record.change("typed");
    const RecordTicket sent = recordTicket();
    EXPECT_FALSE(record.read(asked, "stored")) << "answered while the save is on its way";
    record.confirm(sent, "typed");
    EXPECT_FALSE(record.read(asked, "stored")) << "answered after the save was taken";
    EXPECT_EQ(record.value(), "typed");
    EXPECT_EQ(drawn, "typed");
    EXPECT_TRUE(record.read(recordTicket(), "elsewhere")) << "a read asked afterwards is news";
    EXPECT_EQ(drawn, "elsewhere");
}

TEST_F(ValueRecordTest, OfTwoReadsTheNewerStands) {
    const RecordTicket older = recordTicket();
    const RecordTicket newer = recordTicket();
    EXPECT_TRUE(record.read(newer, "new"));
    EXPECT_FALSE(record.read(older, "old"));
    EXPECT_EQ(record.value(), "new");
}

TEST_F(ValueRecordTest, AFailedSavePutsBackWhatStoodOrWhatANewerReadFound) {
    record.change("typed");
    const RecordTicket sent = recordTicket();
    EXPECT_TRUE(record.putBack(sent));
    EXPECT_EQ(drawn, "stored");
    EXPECT_FALSE(record.putBack(sent)) << "nothing open any more";

    record.change("typed");
    const RecordTicket again = recordTicket();
    EXPECT_TRUE(record.read(recordTicket(), "elsewhere")) << "asked after the change: what a failure goes back to";
    EXPECT_EQ(drawn, "typed") << "the change stays shown";
    EXPECT_TRUE(record.putBack(again));
    EXPECT_EQ(record.value(), "elsewhere");
}

TEST_F(ValueRecordTest, AnOlderSaveNeitherUndoesNorPutsBackANewerChange) {
    record.change("first");
    const RecordTicket first = recordTicket();
    record.change("second");
    const RecordTicket second = recordTicket();
    EXPECT_FALSE(record.putBack(first));
    EXPECT_EQ(record.value(), "second");
    record.confirm(first, "first");
    EXPECT_EQ(record.value(), "second") << "the newer change stays shown";
    EXPECT_TRUE(record.putBack(second));
    EXPECT_EQ(record.value(), "first") << "back to what the service took";
}

}  // namespace
}  // namespace tracker
