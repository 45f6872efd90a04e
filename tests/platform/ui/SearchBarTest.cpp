/*
 * Drives a SearchBar placed in a key window through UiDriver as a user would, and checks the
 * delegate calls, the cancel button's layout and the screen description. The fixture builds the
 * screen, bar and Recorder, wires them together and makes the screen the window's root before each
 * test, so lookups by text or tag reach the bar's subviews. Recorder keeps one string per delegate
 * call in arrival order, so a test can compare the whole sequence at once.
 */
#include "platform/ui/SearchBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DescribeScreen.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

class Recorder : public SearchBarDelegate {
public:
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { events.push_back("text " + text); }
    // Reads the bar's text at the moment of the click, so the entry shows what the field held
    // then.
    void searchBarSearchButtonClicked(SearchBar& bar) override { events.push_back("search " + bar.text()); }
    void searchBarCancelButtonClicked(SearchBar&) override { events.push_back("cancel"); }

    std::vector<std::string> events;
};

class SearchBarTest : public support::KeyWindowFixture {
protected:
    SearchBarTest() {
        bar->setPlaceholder("请输入车牌号");
        bar->setTag(5);
        bar->setDelegate(recorder);
        screen->view()->addSubview(bar);
        window->setRootViewController(screen);
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<SearchBar> bar = std::make_shared<SearchBar>(Rect{0, 0, 320, 44});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Members are built after the fixture base and in declaration order, so window already exists
    // when ui takes it.
    UiDriver ui{window};
};

TEST_F(SearchBarTest, TheUserTypesSearchesAndCancels) {
    EXPECT_FALSE(ui.findByText("取消")) << "the cancel button shows only when asked for";
    bar->setShowsCancelButton(true);
    // The new title is what tapText finds below and what the screen description shows in brackets.
    bar->setCancelButtonTitle("关闭");

    EXPECT_EQ(ui.findByText("请输入车牌号"), bar->textField());
    ASSERT_TRUE(ui.typeText(ui.findByTag(5), "粤B"));
    EXPECT_EQ(bar->text(), "粤B");
    EXPECT_TRUE(ui.pressReturn(bar));
    EXPECT_TRUE(ui.tapText("关闭"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"text 粤B", "search 粤B", "cancel"}));
    EXPECT_NE(describeScreen(window).find("search: 粤B (placeholder 请输入车牌号) [关闭] #5\n"), std::string::npos)
        << describeScreen(window);

    bar->setText("set by code");
    EXPECT_EQ(recorder->events.size(), 3u) << "only the user's edits are reported";
}

TEST_F(SearchBarTest, TheCancelButtonTakesRoomFromTheField) {
    const double full = bar->textField()->frame().width;
    bar->setShowsCancelButton(true);
    const Rect field = bar->textField()->frame();
    const Rect cancel = bar->cancelButton()->frame();
    EXPECT_LT(field.width, full);
    EXPECT_LE(field.maxX(), cancel.x);
    EXPECT_LE(cancel.maxX(), bar->bounds().width);
}

TEST_F(SearchBarTest, NoReportsAfterTheDelegateOrTheBarIsGone) {
    // Resetting the test's pointer to the recorder before typing checks that editing still
    // succeeds once the delegate may be gone.
    recorder.reset();
    EXPECT_TRUE(ui.typeText(bar, "a"));

    // Holding the field and cancel button here lets them outlive the bar, so the calls below run
    // with no bar to report through.
    auto field = bar->textField();
    auto cancel = bar->cancelButton();
    bar->removeFromSuperview();
    bar.reset();
    EXPECT_TRUE(field->userEdit("b"));
    field->userPressReturn();
    cancel->sendActions(ControlEvent::TouchUpInside);
}

}  // namespace
}  // namespace platform::ui
