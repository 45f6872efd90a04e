/*
 * Checks the order of the lifecycle calls that screens receive when they are shown, pushed,
 * popped, presented or switched in tabs, and how containers link to their children. Recording logs
 * each callback under its own name into a shared log. World builds a navigation stack rooted at A
 * on a window and keeps B, C, M and a tab container at hand; the tab container's second tab is a
 * stack of its own. AppearanceOrder runs each case as arrange, clear the log, act, and compare, so
 * only the calls caused by the act are checked. The plain tests cover container links, titles, the
 * back button and where the top screen's view starts under the bar.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

using Log = std::vector<std::string>;

// A screen that appends "<name>.<callback>" for each lifecycle call it receives.
class Recording : public ViewController {
public:
    Recording(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { log_->push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

// A key window whose root is a stack with A at the bottom; B, C and two tab containers on hand.
struct World {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Controllers are keyed by name, so each case can refer to "A", "B" and so on.
    std::map<std::string, std::shared_ptr<ViewController>> vc;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 568});

    World() {
        for (const char* name : {"A", "B", "C", "T0", "T1", "M"}) vc[name] = std::make_shared<Recording>(name, log);
        nav = std::make_shared<NavigationController>(vc["A"]);
        tabs = std::make_shared<TabBarController>();
        // The second tab is a stack of its own, so the calls must reach its top screen.
        tabs->setViewControllers({vc["T0"], std::make_shared<NavigationController>(vc["T1"])});
        // The window is not made key here; cases that need it on screen call shown.
        window->setRootViewController(nav);
    }
    // Clears the key window so one case's World does not carry over into the next.
    ~World() { Window::resetKey(); }
};

struct AppearanceCase {
    const char* name;
    std::function<void(World&)> arrange;
    std::function<void(World&)> act;
    Log expected;
};

class AppearanceOrder : public ::testing::TestWithParam<AppearanceCase> {};

// The log is cleared after arrange, so the expected lists hold only what the act causes.
TEST_P(AppearanceOrder, CallsArriveInThePhonesOrder) {
    const auto& c = GetParam();
    World w;
    c.arrange(w);
    w.log->clear();
    c.act(w);
    EXPECT_EQ(*w.log, c.expected);
}

// Makes the window key, which loads and shows A. The push case then shows the pattern used
// throughout: the incoming screen loads first, then both will-calls (outgoing first), then both
// did-calls.
void shown(World& w) { w.window->makeKeyAndVisible(); }

INSTANTIATE_TEST_SUITE_P(
    ViewController, AppearanceOrder,
    ::testing::Values(
        AppearanceCase{"showWindow", [](World&) {}, shown, {"A.load", "A.willAppear", "A.didAppear"}},
        AppearanceCase{"push", shown, [](World& w) { w.nav->pushViewController(w.vc["B"], true); },
                       {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        AppearanceCase{"pop",
                       [](World& w) {
                           // No load appears in this case's calls because B was loaded by this
                           // push; the pop brings A back with the same will/did pairing.
                           shown(w);
                           w.nav->pushViewController(w.vc["B"], true);
                       },
                       [](World& w) { w.nav->popViewControllerAnimated(true); },
                       {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        AppearanceCase{"pushAgainLoadsOnce",
                       [](World& w) {
                           // B was loaded in arrange, so pushing it again logs no B.load.
                           shown(w);
                           w.nav->pushViewController(w.vc["B"], true);
                           w.nav->popViewControllerAnimated(true);
                       },
                       [](World& w) { w.nav->pushViewController(w.vc["B"], true); },
                       {"A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        AppearanceCase{"popToRootSkipsTheMiddle",
                       [](World& w) {
                           // After popping to the root, B in the middle of the stack gets no
                           // calls; only the top screen C and the root A do.
                           shown(w);
                           w.nav->pushViewController(w.vc["B"], false);
                           w.nav->pushViewController(w.vc["C"], false);
                       },
                       [](World& w) { w.nav->popToRootViewControllerAnimated(true); },
                       {"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}},
        AppearanceCase{"pushTabs", shown, [](World& w) { w.nav->pushViewController(w.tabs, true); },
                       {"T0.load", "A.willDisappear", "T0.willAppear", "A.didDisappear", "T0.didAppear"}},
        AppearanceCase{"tabSwitchReachesTheTabsTop",
                       [](World& w) {
                           // Pushing the tabs loaded T0 alone. Selecting index 1 loads T1, the
                           // root of the second tab's own stack, so the calls pass through that
                           // stack to its top screen.
                           shown(w);
                           w.nav->pushViewController(w.tabs, true);
                       },
                       [](World& w) { w.tabs->setSelectedIndex(1); },
                       {"T1.load", "T0.willDisappear", "T1.willAppear", "T0.didDisappear", "T1.didAppear"}},
        AppearanceCase{"reselectingTheTabSendsNothing",
                       [](World& w) {
                           // Selecting the tab that is already selected logs nothing.
                           shown(w);
                           w.nav->pushViewController(w.tabs, true);
                       },
                       [](World& w) { w.tabs->setSelectedIndex(0); }, {}},
        AppearanceCase{"offScreenStackOnlyRecords", [](World&) {},
                       [](World& w) {
                           // The window was never made key in this case, so these stack changes
                           // log no calls.
                           w.nav->pushViewController(w.vc["B"], true);
                           w.nav->popViewControllerAnimated(true);
                       },
                       {}},
        AppearanceCase{"presentAndDismiss", shown,
                       [](World& w) {
                           // Presenting and dismissing in one act: M loads once, and both
                           // transitions pair their calls in the same way as push and pop.
                           w.vc["A"]->presentViewController(w.vc["M"], true);
                           w.vc["A"]->dismissViewControllerAnimated(true);
                       },
                       {"M.load", "A.willDisappear", "M.willAppear", "A.didDisappear", "M.didAppear",
                        "M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewControllerTest, ContainersAnswerForTheirChildren) {
    auto log = std::make_shared<Log>();
    auto a = std::make_shared<Recording>("A", log);
    auto t0 = std::make_shared<Recording>("T0", log);
    auto nav = std::make_shared<NavigationController>(a);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({t0});
    nav->pushViewController(tabs, false);

    // t0 finds nav through the tab container pushed onto nav's stack; A, outside the tabs, has no
    // tab container.
    EXPECT_EQ(t0->navigationController(), nav);
    EXPECT_EQ(t0->tabBarController(), tabs);
    EXPECT_EQ(a->tabBarController(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TabBarController>(nav->topViewController()), tabs);
    // className gives the dynamic class name, not the static type ViewController.
    EXPECT_EQ(t0->className(), "Recording");

    // Popping the tabs clears t0's link to nav. A second pop on the root returns nullptr and
    // leaves the stack at one controller.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(t0->navigationController(), nullptr) << "a popped screen is off the stack";
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST(ViewControllerTest, AScreenOutlivingItsContainersForgetsThem) {
    auto a = std::make_shared<ViewController>();
    auto t = std::make_shared<ViewController>();
    {
        // The containers are destroyed when this block ends, while a and t live on.
        auto nav = std::make_shared<NavigationController>(a);
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({t});
        nav->pushViewController(tabs, false);
    }
    EXPECT_EQ(a->navigationController(), nullptr);
    EXPECT_EQ(t->tabBarController(), nullptr);
    EXPECT_EQ(t->parentViewController(), nullptr);
}

// A screen's title shows in the bar, and a title set on the navigation item of the pushed screen
// shows instead. The pushed screen gets a back button, which setHidesBackButton removes.
TEST(ViewControllerTest, TitleFeedsTheNavigationBarAndTheNextBackButton) {
    auto a = std::make_shared<ViewController>();
    auto b = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(a);
    a->setTitle("设备列表");
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "设备列表");

    nav->pushViewController(b, false);
    b->navigationItem().setTitle("单车追踪");
    EXPECT_EQ(nav->navigationBar()->shownTitle(), "单车追踪");
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);

    b->navigationItem().setHidesBackButton(true);
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
}

TEST(ViewControllerTest, TheTopScreenStartsBelowAnOpaqueBarOnly) {
    auto a = std::make_shared<ViewController>();
    auto b = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(a);
    // Calling nav->view() loads the container's view so that its children are laid out.
    nav->view();
    EXPECT_EQ(a->view()->frame().y, 0) << "under a translucent bar";

    // Once the bar is opaque, the top screen starts at the bar's lower edge but keeps the
    // container's full height.
    nav->navigationBar()->setTranslucent(false);
    nav->pushViewController(b, false);
    EXPECT_EQ(b->view()->frame().y, nav->navigationBar()->frame().maxY());
    EXPECT_EQ(b->view()->frame().height, nav->view()->frame().height) << "its size stays";

    // Hiding the bar moves the screen back to y 0; after the bar reappears and B is popped, A is
    // laid out below the opaque bar.
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(b->view()->frame().y, 0);
    nav->setNavigationBarHidden(false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(a->view()->frame().y, nav->navigationBar()->frame().maxY());
}

}  // namespace
}  // namespace platform::ui
