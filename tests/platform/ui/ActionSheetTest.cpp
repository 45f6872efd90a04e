/*
 * Tests ActionSheet button order and presses. create takes a title, a delegate, a cancel title, an
 * optional destructive title and the other titles. It lays them out destructive first, then the
 * others, with cancel last. A sheet must be shown before it accepts presses, and a press hides it
 * and reports the index to the delegate.
 */
#include "platform/ui/ActionSheet.h"

#include <gtest/gtest.h>

#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

struct RecordingDelegate : ActionSheetDelegate {
    // The delegate resolves the pressed index back to its title through the sheet, so the recorded
    // value checks both the index and the lookup.
    void actionSheet(ActionSheet& sheet, int index) override { pressed.push_back(*sheet.buttonTitleAtIndex(index)); }
    std::vector<std::string> pressed;
};

class ActionSheetTest : public support::KeyWindowFixture {
protected:
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ActionSheetTest, DestructiveFirstOthersThenCancelLast) {
    auto sheet = ActionSheet::create(std::nullopt, delegate, "取消", "删除", {"复制IMEI", "拨打：13800000000"});
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"删除", "复制IMEI", "拨打：13800000000", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);

    auto plain = ActionSheet::create(std::nullopt, delegate, "取消", std::nullopt, {"复制IMEI"});
    // With no destructive title its index is -1, and cancel follows the single other button at
    // index 1.
    EXPECT_EQ(plain->destructiveButtonIndex(), -1);
    EXPECT_EQ(plain->cancelButtonIndex(), 1);
}

TEST_F(ActionSheetTest, APressClosesTheSheetAndReportsTheIndex) {
    auto sheet = ActionSheet::create(std::nullopt, delegate, "取消", std::nullopt, {"复制IMEI"});
    EXPECT_FALSE(sheet->pressButtonAtIndex(0));  // not shown yet
    sheet->show();
    EXPECT_EQ(ActionSheet::visibleSheets().size(), 1u);
    EXPECT_TRUE(sheet->pressButton("复制IMEI"));
    EXPECT_EQ(delegate->pressed, (std::vector<std::string>{"复制IMEI"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}  // namespace
}  // namespace platform::ui
