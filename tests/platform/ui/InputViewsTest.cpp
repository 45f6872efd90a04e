#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

class EndRecorder : public TextFieldDelegate {
public:
    // A field may refuse to end editing; leaving the stack takes its keyboard all the same.
    bool textFieldShouldEndEditing(TextField&) override { return false; }
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    int ended = 0;
};

// A stack with a root screen, and a screen B on top of it (inside a tab container when asked).
class InputViewsTest : public support::KeyWindowFixture {
protected:
    InputViewsTest() { window->setRootViewController(nav); }

    void pushB(bool inTabs) {
        if (!inTabs) {
            nav->pushViewController(b, false);
            return;
        }
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({b});
        nav->pushViewController(tabs, false);
    }
    // A field in B's view whose input view is a wheel under a bar, made first responder.
    std::shared_ptr<TextField> editInB() {
        auto field = std::make_shared<TextField>(Rect{0, 0, 10, 10});
        field->setDelegate(recorder);
        field->setInputView(std::make_shared<PickerView>());
        field->setInputAccessoryView(std::make_shared<View>(Rect{0, 0, 320, 38}));
        b->view()->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        return field;
    }
    std::size_t overlays() const { return window->overlays().size(); }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(root);
    std::shared_ptr<ViewController> b = std::make_shared<ViewController>();
    std::shared_ptr<EndRecorder> recorder = std::make_shared<EndRecorder>();
};

struct Leaving {
    const char* name;
    std::function<void(NavigationController&, const std::shared_ptr<ViewController>& root)> leave;
};

const Leaving kWaysOff[] = {
    {"pop", [](NavigationController& nav, const auto&) { nav.popViewControllerAnimated(true); }},
    {"popToRoot", [](NavigationController& nav, const auto&) { nav.popToRootViewControllerAnimated(false); }},
    {"replaced",
     [](NavigationController& nav, const auto& root) {
         nav.setViewControllers({root, std::make_shared<ViewController>()}, false);
     }},
};

TEST_F(InputViewsTest, AScreenLeavingTheStackTakesItsKeyboardAndItsPickersWithIt) {
    for (const bool inTabs : {false, true}) {
        for (const auto& way : kWaysOff) {
            const std::string what = std::string(way.name) + (inTabs ? " in tabs" : "");
            b = std::make_shared<ViewController>();
            recorder->ended = 0;
            pushB(inTabs);
            const auto before = overlays();
            auto field = editInB();
            auto picker = std::make_shared<PickerView>();
            picker->setColumns({{"a", "b"}});
            picker->show();
            ASSERT_EQ(overlays(), before + 3) << what;

            way.leave(*nav, root);
            EXPECT_FALSE(field->isFirstResponder()) << what;
            EXPECT_EQ(recorder->ended, 1) << what;
            EXPECT_FALSE(picker->superview()) << what;
            EXPECT_EQ(overlays(), before) << what;
            nav->popToRootViewControllerAnimated(false);
        }
    }
}

TEST_F(InputViewsTest, PickersOfTheScreensThatStayAreLeftUp) {
    auto rootPicker = std::make_shared<PickerView>();
    rootPicker->show();
    pushB(false);
    auto own = std::make_shared<PickerView>();
    own->show();
    nav->pushViewController(std::make_shared<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(own->superview()) << "the screen over B left, not B";
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(own->superview());
    EXPECT_TRUE(rootPicker->superview());
}

}  // namespace
}  // namespace platform::ui
