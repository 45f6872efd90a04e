/*
 * Checks that a screen's text field keyboard and its shown pickers come down when the screen
 * leaves the navigation stack or stops being shown, whether it sits on the stack itself or inside
 * a tab container. The fixture roots a navigation controller in the key window and pushes screen B
 * when asked. editInB gives B a first-responder field with an input view and an accessory view;
 * together with a separately shown picker these add three window overlays. Each case compares the
 * overlay count before and after, checks the delegate's end count, and pops back to the root so
 * the next round starts from the same stack.
 */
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

// Refuses every end of editing, yet counts each end it is still told of.
class EndRecorder : public TextFieldDelegate {
public:
    // A field may refuse to end editing; leaving the stack takes its keyboard all the same.
    bool textFieldShouldEndEditing(TextField&) override { return false; }
    // Lets a test check that the field ended exactly once for each departure.
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    int ended = 0;
};

// A stack with a root screen, and a screen B on top of it (inside a tab container when asked).
class InputViewsTest : public support::KeyWindowFixture {
protected:
    // The stack is the window's root, so pushes and pops reach the window's overlays.
    InputViewsTest() { window->setRootViewController(nav); }

    // With inTabs, the stack holds a tab container whose only tab is B, so leaving the stack takes
    // B off indirectly.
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
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(field->becomeFirstResponder());
        return field;
    }
    // The window's overlay count, used as a baseline before and after each change.
    std::size_t overlays() const { return window->overlays().size(); }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(root);
    // Replaced in each round, so every departure starts with a fresh B.
    std::shared_ptr<ViewController> b = std::make_shared<ViewController>();
    std::shared_ptr<EndRecorder> recorder = std::make_shared<EndRecorder>();
};

// One way to take B off the stack; the root is passed so that a replacement stack can keep it.
struct Leaving {
    const char* name;
    std::function<void(NavigationController&, const std::shared_ptr<ViewController>& root)> leave;
};

// An animated pop, an unanimated pop to root, and a whole new stack; each one removes B.
const Leaving kWaysOff[] = {
    {"pop", [](NavigationController& nav, const auto&) { nav.popViewControllerAnimated(true); }},
    {"popToRoot", [](NavigationController& nav, const auto&) { nav.popToRootViewControllerAnimated(false); }},
    {"replaced",
     [](NavigationController& nav, const auto& root) {
         // A new screen takes B's place, so B leaves while the stack stays two deep.
         nav.setViewControllers({root, std::make_shared<ViewController>()}, false);
     }},
};

TEST_F(InputViewsTest, AScreenLeavingTheStackTakesItsKeyboardAndItsPickersWithIt) {
    for (const bool inTabs : {false, true}) {
        for (const auto& way : kWaysOff) {
            const std::string what = std::string(way.name) + (inTabs ? " in tabs" : "");
            b = std::make_shared<ViewController>();
            // The recorder is shared across rounds, so its count is reset by hand.
            recorder->ended = 0;
            pushB(inTabs);
            const auto before = overlays();
            auto field = editInB();
            auto picker = std::make_shared<PickerView>();
            picker->setColumns({{"a", "b"}});
            picker->show();
            // The field's two views and the picker: three overlays above the baseline.
            ASSERT_EQ(overlays(), before + 3) << what;

            way.leave(*nav, root);
            EXPECT_FALSE(field->isFirstResponder()) << what;
            // Ended once, even though the delegate refuses to end.
            EXPECT_EQ(recorder->ended, 1) << what;
            EXPECT_FALSE(picker->superview()) << what;
            EXPECT_EQ(overlays(), before) << what;
            // Back to the root, ready for the next round.
            nav->popToRootViewControllerAnimated(false);
        }
    }
}

// A screen that notes when it is told it will disappear, in the log the field's delegate writes to.
class NotedScreen : public ViewController {
public:
    // Writes into a log owned by the test, which must outlive the screen.
    explicit NotedScreen(std::vector<std::string>& log) : log_(log) {}
    void viewWillDisappear(bool) override { log_.push_back("will disappear"); }

private:
    std::vector<std::string>& log_;
};

// Keeps the base count and also writes into the same log as the screen, so the order of the two
// events can be checked.
class NotingRecorder : public EndRecorder {
public:
    explicit NotingRecorder(std::vector<std::string>& log) : log_(log) {}
    void textFieldDidEndEditing(TextField& field) override {
        EndRecorder::textFieldDidEndEditing(field);
        log_.push_back("ended");
    }

private:
    std::vector<std::string>& log_;
};

// With away true, B stops being shown; with false, B is shown again.
struct Covering {
    const char* name;
    // Stops showing B, or shows it again.
    std::function<void(NavigationController&, ViewController& b, const std::shared_ptr<TabBarController>& tabs,
                       bool away)>
        go;
};

// Three ways to hide B while it stays on the stack: push over it, select the other tab, or present
// over it. Each has its reverse.
const Covering kCoverings[] = {
    {"pushed over",
     [](NavigationController& nav, ViewController&, const auto&, bool away) {
         if (away) {
             nav.pushViewController(std::make_shared<ViewController>(), false);
         } else {
             nav.popViewControllerAnimated(false);
         }
     }},
    {"another tab", [](NavigationController&, ViewController&, const auto& tabs, bool away) { tabs->setSelectedIndex(away ? 1 : 0); }},
    {"presented over",
     [](NavigationController&, ViewController& b, const auto&, bool away) {
         if (away) {
             b.presentViewController(std::make_shared<ViewController>(), false);
         } else {
             b.dismissViewControllerAnimated(false);
         }
     }},
};

TEST_F(InputViewsTest, AScreenThatStopsBeingShownPutsDownItsInputViewsAsACancelBeforeItIsTold) {
    for (const auto& covering : kCoverings) {
        std::vector<std::string> log;
        // B and the recorder write to one log, so it records whether ended comes before will
        // disappear.
        b = std::make_shared<NotedScreen>(log);
        recorder = std::make_shared<NotingRecorder>(log);
        auto tabs = std::make_shared<TabBarController>();
        // Two tabs, so the other-tab covering has a tab to select; B is tab 0.
        tabs->setViewControllers({b, std::make_shared<ViewController>()});
        nav->pushViewController(tabs, false);
        const auto before = overlays();
        auto field = editInB();
        auto picker = std::make_shared<PickerView>();
        picker->setColumns({{"a", "b"}});
        picker->show();
        ASSERT_EQ(overlays(), before + 3) << covering.name;

        covering.go(*nav, *b, tabs, true);
        EXPECT_FALSE(field->isFirstResponder()) << covering.name;
        // ended comes first, so the cancel runs ahead of the screen's disappearance callback.
        EXPECT_EQ(log, (std::vector<std::string>{"ended", "will disappear"})) << covering.name;
        EXPECT_FALSE(picker->superview()) << covering.name;
        EXPECT_EQ(overlays(), before) << covering.name;

        // Shown again, it shows what the cancel left: nothing comes back up.
        covering.go(*nav, *b, tabs, false);
        EXPECT_FALSE(field->isFirstResponder()) << covering.name;
        EXPECT_EQ(overlays(), before) << covering.name;
        // Still one end: showing B again neither ends nor restarts editing.
        EXPECT_EQ(recorder->ended, 1) << covering.name;
        nav->popToRootViewControllerAnimated(false);
    }
}

// Removing a screen below B must not touch B's field or picker; only popping B itself does.
TEST_F(InputViewsTest, TheScreenShownKeepsItsInputViewsWhenAScreenBelowItLeaves) {
    auto below = std::make_shared<ViewController>();
    nav->pushViewController(below, false);
    pushB(false);
    auto field = editInB();
    auto own = std::make_shared<PickerView>();
    own->show();
    // below is dropped from under B, which stays on top.
    nav->setViewControllers({root, b}, false);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(own->superview());
    EXPECT_EQ(recorder->ended, 0);
    // Popping B now takes down its field and its picker.
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(own->superview());
}

}  // namespace
}  // namespace platform::ui
