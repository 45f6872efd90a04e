/*
 * Tests CustomDialog, which wraps a caller-supplied container view with a row of buttons beneath
 * it. The fixture builds a dialog with two titles, a delegate and a tag, then shows it. Unlike
 * AlertView, a press reaches the delegate while the dialog is still visible, and the dialog closes
 * itself afterwards. Showing it again after close adds no extra buttons.
 */
#include "platform/ui/CustomDialog.h"

#include <gtest/gtest.h>

#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

struct RecordingDelegate : CustomDialogDelegate {
    void dialogButtonTouchUpInside(CustomDialog& dialog, int index) override {
        calls.emplace_back(dialog.tag(), index);
        visibleDuringCall = dialog.isVisible();
    }
    std::vector<std::pair<int, int>> calls;
    // This starts false, so only a call made while the dialog is visible passes the check.
    bool visibleDuringCall = false;
};

class CustomDialogTest : public support::KeyWindowFixture {
protected:
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    std::shared_ptr<CustomDialog> overspeedDialog() {
        auto dialog = CustomDialog::create();
        dialog->setContainerView(std::make_shared<View>(Rect{0, 0, 240, 120}));
        dialog->setButtonTitles({"取消", "确定"});
        dialog->setDelegate(delegate);
        dialog->setTag(2001);
        dialog->show();
        return dialog;
    }
};

TEST_F(CustomDialogTest, ShowsTheContentAboveTheButtonRow) {
    auto dialog = overspeedDialog();
    EXPECT_EQ(CustomDialog::visibleDialogs().size(), 1u);
    ASSERT_EQ(dialog->buttons().size(), 2u);
    EXPECT_EQ(dialog->buttons()[0]->currentTitle(), "取消");
    // The button row's top edge sits exactly at the container's bottom edge, its maxY.
    EXPECT_EQ(dialog->buttons()[1]->frame().y, dialog->containerView()->frame().maxY());
    EXPECT_TRUE(dialog->containerView()->isDescendantOf(*dialog));
}

TEST_F(CustomDialogTest, TheHandlerRunsWhileShownThenTheDialogClosesItself) {
    auto dialog = overspeedDialog();
    dialog->buttons()[1]->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{2001, 1}}));
    EXPECT_TRUE(delegate->visibleDuringCall);
    EXPECT_TRUE(CustomDialog::visibleDialogs().empty());
}

TEST_F(CustomDialogTest, ShowingAgainDoesNotDuplicateButtons) {
    auto dialog = overspeedDialog();
    dialog->close();
    // After a close and a second show there are still two buttons, and a press by title still
    // reports index 0 with the same tag.
    dialog->show();
    EXPECT_EQ(dialog->buttons().size(), 2u);
    EXPECT_TRUE(dialog->pressButton("取消"));
    EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{2001, 0}}));
}

}  // namespace
}  // namespace platform::ui
