/*
 * Tests AlertView, a modal alert that numbers its buttons with cancel at index 0, followed by the
 * other titles. The fixture's bindingPrompt builds, tags and shows one alert. A press by title, by
 * index or by tapping a button view closes the alert first and then passes the tag and index to
 * the delegate. Presses on unknown titles, on out-of-range indices or on a closed alert return
 * false and call nothing.
 */
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

struct RecordingDelegate : AlertViewDelegate {
    void alertView(AlertView& alert, int index) override {
        calls.emplace_back(alert.tag(), index);
        // This is recorded to show the alert was already hidden when the delegate ran. It starts
        // true, so a missing call cannot pass the check.
        visibleDuringCall = alert.isVisible();
    }
    std::vector<std::pair<int, int>> calls;
    bool visibleDuringCall = true;
};

class AlertViewTest : public support::KeyWindowFixture {
protected:
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    std::shared_ptr<AlertView> bindingPrompt() {
        auto alert = AlertView::create("绑定提示", "您还没有绑定设备", delegate, "暂不绑定", {"绑定设备"});
        alert->setTag(10001);
        alert->show();
        return alert;
    }
};

TEST_F(AlertViewTest, ButtonsAreNumberedCancelFirst) {
    auto alert = AlertView::create("t", "m", delegate, "取消", {"确定", "全选"});
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定", "全选"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "全选");
    // Index 3 is one past the last of the three buttons, so the lookup gives nullopt.
    EXPECT_EQ(alert->buttonTitleAtIndex(3), std::nullopt);

    auto noCancel = AlertView::create("t", std::nullopt, delegate, std::nullopt, {"确定"});
    // With no cancel title the cancel index is -1, and the first other title takes index 0.
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->buttonTitleAtIndex(0), "确定");
}

TEST_F(AlertViewTest, APressClosesTheAlertThenTellsTheDelegateTagAndIndex) {
    const struct {
        const char* title;
        int index;
    } cases[] = {{"暂不绑定", 0}, {"绑定设备", 1}};
    for (const auto& c : cases) {
        // The fixture's delegate is shared across the loop, so its calls are cleared on each
        // round.
        delegate->calls.clear();
        auto alert = bindingPrompt();
        EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{alert}));
        EXPECT_TRUE(alert->pressButton(c.title));
        EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{10001, c.index}})) << c.title;
        EXPECT_FALSE(delegate->visibleDuringCall);
        EXPECT_TRUE(AlertView::visibleAlerts().empty());
    }
}

TEST_F(AlertViewTest, TappingTheButtonViewActsAsAPress) {
    auto alert = bindingPrompt();
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[1]->currentTitle(), "绑定设备");
    alert->buttons()[1]->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{10001, 1}}));
}

TEST_F(AlertViewTest, PressesThatCannotHappenAreRefused) {
    auto alert = bindingPrompt();
    EXPECT_FALSE(alert->pressButton("确定"));
    // The prompt has two buttons, so both 2 and -1 are out of range.
    EXPECT_FALSE(alert->pressButtonAtIndex(2));
    EXPECT_FALSE(alert->pressButtonAtIndex(-1));
    EXPECT_TRUE(alert->isVisible());
    alert->dismiss();
    EXPECT_FALSE(alert->pressButtonAtIndex(0));  // a closed alert takes no presses
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(AlertViewTest, AGoneDelegateIsNotCalled) {
    auto alert = bindingPrompt();
    // After the test drops its own delegate pointer, a press still succeeds and closes the alert.
    delegate.reset();
    EXPECT_TRUE(alert->pressButtonAtIndex(0));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertViewTest, TheDelegateMayShowAnotherAlert) {
    struct Chaining : AlertViewDelegate {
        void alertView(AlertView&, int) override {
            // This alert is shown from inside the callback, after the first alert has already
            // closed.
            AlertView::create("next", std::nullopt, {}, "确定")->show();
        }
    };
    auto chaining = std::make_shared<Chaining>();
    AlertView::create("first", std::nullopt, chaining, "确定")->show();
    AlertView::visibleAlerts().back()->pressButtonAtIndex(0);
    // Only the new alert remains, which shows that the first was removed before its delegate ran
    // and that an alert shown during the callback is kept.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "next");
}

}  // namespace
}  // namespace platform::ui
