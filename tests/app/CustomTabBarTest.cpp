/*
 * Drives a CustomTabBar pushed onto a navigation stack and checks several things: its four tabs,
 * its own bottom bar of tagged buttons, the right-hand items each tab puts on the navigation bar,
 * the device tab's edit and call items, and where back leads. The constructor installs in-memory
 * preferences, a phone-services recorder and the screen registry before any container exists. It
 * also roots the window in a navigation controller over a blank controller. open() pushes a
 * container and drains the loop. tapTab() then answers the device tab's record read and closes any
 * chooser, so each step starts from a quiet loop. The destructor fails whatever is still pending
 * and uninstalls the services, leaving the globals empty for the next test.
 */
#include "app/CustomTabBar.h"
#include "tracking/OtherTrackVC.h"
#include "replay/HistoryVC.h"
#include "devices/MessageVC.h"
#include "commands/OrderVC.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/HomeVC.h"
#include "app/ScreenRegistry.h"
#include "devices/DeviceMoveVC.h"
#include "devices/EditMessageViewController.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/ui/Banner.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/AlertView.h"
#include "service/form/GpsApiClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "util/XRControl.h"

namespace tracker {
namespace {

using platform::ui::Button;
using platform::ui::Color;

// Builds the test device with a fixed name and model. sim defaults to an ordinary number; passing
// std::nullopt stores no number at all, which the call-item cases rely on.
std::shared_ptr<Car> device(std::optional<std::string> sim = "13800138000") {
    auto car = std::make_shared<Car>();
    car->set(Car::tName, "电动车一号");
    car->set(Car::model, "GT02D电动车");
    car->set(Car::sim, std::move(sim));
    return car;
}

// Right-hand items as text: a title, or "<image>" for a custom button.
std::vector<std::string> rightItems(const platform::ui::NavigationItem& item) {
    std::vector<std::string> out;
    for (const auto& right : item.rightBarButtonItems()) {
        // A custom view that is a Button is reported by its normal-state background image in angle
        // brackets, so a button without an image reads "<>". Any other item is reported by its
        // title.
        if (auto button = std::dynamic_pointer_cast<Button>(right->customView())) {
            std::string image = "<";
            image.append(button->backgroundImage(platform::ui::ControlState::Normal).value_or("")).append(">");
            out.push_back(std::move(image));
        } else {
            out.push_back(right->title());
        }
    }
    return out;
}

class CustomTabBarTest : public support::KeyWindowFixture {
protected:
    // Preferences, phone services and screen registration come first, so every container built
    // later finds them. The blank root controller gives each pushed container something to pop
    // back to.
    CustomTabBarTest() {
        platform::installPreferences(prefs);
        platform::kits::installPhoneServices(phone);
        registerScreens(platform::ui::controllerRegistry());
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
    }
    ~CustomTabBarTest() override {
        // Fails every still-pending request with a connect failure until none is left. The loop is
        // then drained so their callbacks run before the services they use are uninstalled.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        platform::installPreferences(nullptr);
        platform::kits::installPhoneServices(nullptr);
        platform::net::installHttp(nullptr);
    }

    std::shared_ptr<CustomTabBar> open(std::shared_ptr<Car> car, int kind = 1,
                                       std::vector<std::shared_ptr<Car>> list = {}) {
        // The sim is read before the car is moved into the container. answerWaiting() builds its
        // record reply from it.
        shownSim = car->get(Car::sim);
        // The user id is always "42" and the kind defaults to 1. BackByEntryKind shows that kind 2
        // and kind 1 lead back to different places.
        auto tabs = std::make_shared<CustomTabBar>(std::move(car), "42", std::move(list), kind);
        // Pushed without animation and with the loop drained, so the container has loaded and
        // shows its first tab when open() returns.
        nav->pushViewController(tabs, false);
        loop->runUntilIdle();
        return tabs;
    }

    // A tab's button; the device tab asks for the record under its overlay, answered here.
    bool tapTab(int tag) {
        // The tap's result is kept before answering. A tap on the shown tab's button returns
        // false, and the answers and closes still run in that case.
        const bool tapped = driver.tapTag(tag);
        answerWaiting();
        closeChooser();
        return tapped;
    }

    // Answers every request waiting with the device tab's record, which holds the device's number.
    void answerWaiting() {
        // The reply lists one terminal with the fixed name. It carries a sim element only when the
        // shown device had a sim, so a device opened without one gets a record without the number.
        const support::Answer record{
            200, "text/xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getTerminalBySnBResponse "
            "xmlns=\"http://tempuri.org/\"><getTerminalBySnBResult><TerminalList><Terminal><tName>电动车一号</tName>" +
                (shownSim ? "<sim>" + *shownSim + "</sim>" : std::string()) +
                "</Terminal></TerminalList></getTerminalBySnBResult></getTerminalBySnBResponse></soap:Body></soap:Envelope>"};
        // The empty prefix is used for every waiting request, so every one of them gets this same
        // record reply.
        while (http->answerPending("", record)) {
        }
        loop->runUntilIdle();
    }

    // The replay tab asks for its range as it loads, and again on "novbtn"; a user closes it.
    void closeChooser() {
        // Closes every visible dialog, not only the replay tab's range chooser.
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        loop->runUntilIdle();
    }

    std::optional<std::string> shownSim;

    std::shared_ptr<Button> barButton(CustomTabBar& tabs, int tag) {
        // Bar buttons are looked up by tag under the container's own image view. A tag with no
        // Button there yields null.
        return std::dynamic_pointer_cast<Button>(tabs.imageView()->viewWithTag(tag));
    }

    // The device list opened by the back button asks for its devices.
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    std::shared_ptr<platform::kits::PhoneServicesRecorder> phone =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
    std::shared_ptr<platform::ui::NavigationController> nav;
    platform::ui::UiDriver driver;
};

TEST_F(CustomTabBarTest, TabsAreMadeByClassNameAndTheFirstIsShown) {
    auto tabs = open(device());
    std::vector<std::string> classes;
    for (const auto& tab : tabs->viewControllers()) classes.push_back(tab->className());
    // The order here fixes the tab index that each bar button selects: index = tag - 110.
    EXPECT_EQ(classes, (std::vector<std::string>{"OtherTrackVC", "HistoryVC", "OrderVC", "MessageVC"}));
    EXPECT_TRUE(tabs->isTabBarHidden());
    // The line is 1 tall at y = 568 - 114 = 454, so it ends at 455, exactly where the 49-tall bar
    // begins.
    EXPECT_EQ(tabs->imageView()->frame(), (platform::ui::Rect{0, 568 - 113, 320, 49}));
    EXPECT_EQ(tabs->lineView()->frame(), (platform::ui::Rect{0, 568 - 114, 320, 1}));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(rightItems(tabs->navigationItem()), std::vector<std::string>{"<设备转移>"});
    // Only the shown tab's button (110) has the green background and image "1-1". Tab 111, not
    // shown, has image "2".
    EXPECT_EQ(barButton(*tabs, 110)->backgroundColor(), Color::rgb255(100, 189, 6));
    EXPECT_EQ(barButton(*tabs, 110)->currentImage(), "1-1");
    EXPECT_EQ(barButton(*tabs, 111)->currentImage(), "2");
    // The shown tab's button takes no touches.
    EXPECT_FALSE(driver.tapTag(110));
}

TEST_F(CustomTabBarTest, HidingTheBottomBarHidesOnlyTheOwnBarAndItsLine) {
    auto tabs = open(device());
    // Called through the base, as a navigation stack would.
    platform::ui::ViewController& controller = *tabs;
    controller.setHidesBottomBarWhenPushed(true);
    // Hiding the own bar touches neither the selection nor the right items, as the checks below
    // show.
    EXPECT_TRUE(tabs->imageView()->isHidden());
    EXPECT_TRUE(tabs->lineView()->isHidden());
    EXPECT_FALSE(driver.tapTag(111)) << "a hidden bar takes no touches";
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(rightItems(tabs->navigationItem()), std::vector<std::string>{"<设备转移>"});

    controller.setHidesBottomBarWhenPushed(false);
    EXPECT_FALSE(tabs->imageView()->isHidden());
    EXPECT_FALSE(tabs->lineView()->isHidden());
    EXPECT_TRUE(tabs->isTabBarHidden()) << "the system bar stays hidden";
    // Once shown again, the bar takes taps: tag 111 selects index 1.
    EXPECT_TRUE(driver.tapTag(111));
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(CustomTabBarTest, EachTabTakesItsFieldsFromTheContainer) {
    auto car = device();
    auto other = device();
    auto tabs = open(car, 2, {car, other});
    // Taps 111 to 113 in turn, so every tab besides the first has been shown and has received its
    // fields.
    for (int tag = 111; tag <= 113; ++tag) ASSERT_TRUE(tapTab(tag));
    const auto& vcs = tabs->viewControllers();
    auto tracking = std::dynamic_pointer_cast<OtherTrackVC>(vcs[0]);
    auto replay = std::dynamic_pointer_cast<HistoryVC>(vcs[1]);
    auto settings = std::dynamic_pointer_cast<OrderVC>(vcs[2]);
    auto info = std::dynamic_pointer_cast<MessageVC>(vcs[3]);
    ASSERT_TRUE(tracking && replay && settings && info);
    // The tracking tab gets the car, the whole list of two and the entry kind 2 as homeOrlogin.
    EXPECT_EQ(tracking->handOver().car, car);
    EXPECT_EQ(tracking->handOver().homeList.size(), 2u);
    EXPECT_EQ(tracking->handOver().homeOrlogin, 2);
    EXPECT_EQ(replay->handOver().car, car);
    // homeList[1] is other, so the list reaches the tab in the order it was given.
    EXPECT_EQ(replay->handOver().homeList[1], other);
    EXPECT_EQ(replay->handOver().userID1, "42");
    EXPECT_EQ(settings->handOver().car, car);
    EXPECT_EQ(info->handOver().car, car);
    EXPECT_EQ(info->handOver().userID1, "42");
}

TEST_F(CustomTabBarTest, EachBarButtonShowsItsTabAndItsRightButtons) {
    struct Case {
        int tag;
        std::vector<std::string> right;
    };
    // The cases run in this order on one container and end back on 110. Each step therefore also
    // checks that the tab left before has been deselected.
    const std::vector<Case> cases = {
        {111, {"<重新选.png>"}},
        {112, {}},
        {113, {"编辑", "拨打"}},
        {110, {"<设备转移>"}},
    };
    auto tabs = open(device());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(tapTab(c.tag));
        // The tag minus 110 is the tab index, e.g. 113 gives 3.
        EXPECT_EQ(tabs->selectedIndex(), c.tag - 110);
        EXPECT_EQ(rightItems(tabs->navigationItem()), c.right);
        for (int tag = 110; tag <= 113; ++tag) {
            auto button = barButton(*tabs, tag);
            const bool shown = tag == c.tag;
            EXPECT_EQ(button->isSelected(), shown) << tag;
            // Only the shown tab's button is selected, refuses touches and is green. Every other
            // button is white and takes touches.
            EXPECT_EQ(button->isUserInteractionEnabled(), !shown) << tag;
            EXPECT_EQ(button->backgroundColor(), shown ? Color::rgb255(100, 189, 6) : Color::white()) << tag;
        }
    }
}

TEST_F(CustomTabBarTest, DeviceTabButtonsFollowTheSimAndTheAccountRole) {
    struct Case {
        const char* name;
        std::optional<std::string> sim;
        std::optional<std::string> rid;
        bool callOffered;
        std::string editBanner;  // empty: the edit screen opens
        std::string callBanner;  // empty: no banner
        std::vector<std::string> asked;
        std::string toast = {};
    };
    // From the cases: a missing, empty or "1064812345678" number offers no call item. Spaces and
    // dashes are dropped before dialling. A number with other characters is offered but not
    // dialled, and shows the XRControl toast instead. RID "9" offers the item but answers both
    // taps with banners. A missing RID behaves like "1".
    const std::vector<Case> cases = {
        {"no sim", std::nullopt, "1", false, "", "", {}},
        {"empty sim", "", "1", false, "", "", {}},
        {"iot card", "1064812345678", "1", false, "", "", {}},
        {"ordinary", "13800138000", "1", true, "", "", {"call 13800138000"}},
        {"no role", "+8613800138000", std::nullopt, true, "", "", {"call +8613800138000"}},
        {"grouped by spaces", "138 0000 0000", "1", true, "", "", {"call 13800000000"}},
        {"grouped by dashes", "138-0000-0000", "1", true, "", "", {"call 13800000000"}},
        {"not a number", "138;reboot", "1", true, "", "", {}, std::string(XRControl::kNotADialNumber)},
        {"demo account", "13800138000", "9", true, "体验账户不能编辑设备", "体验账户不能拨打设备电话", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the root with a cleared recorder and its own RID, so no earlier
        // container or call carries over.
        nav->popToRootViewControllerAnimated(false);
        phone->clear();
        if (c.rid) prefs->set("RID", *c.rid); else prefs->remove("RID");
        auto tabs = open(device(c.sim));
        ASSERT_TRUE(tapTab(113));
        EXPECT_EQ(rightItems(tabs->navigationItem()),
                  (c.callOffered ? std::vector<std::string>{"编辑", "拨打"} : std::vector<std::string>{"编辑"}));

        if (c.callOffered) {
            ASSERT_TRUE(driver.tapText("拨打"));
            auto banner = platform::ui::Banner::current();
            EXPECT_EQ(banner ? banner->text() : "", c.callBanner);
            EXPECT_EQ(phone->asked(), c.asked);
            auto toast = platform::ui::Toast::current();
            EXPECT_EQ(toast ? toast->text() : "", c.toast);
            platform::ui::Toast::clear();
            // The call's banner is hidden so the edit step reads only its own banner.
            if (banner) banner->hide();
        }

        ASSERT_TRUE(driver.tapText("编辑"));
        auto banner = platform::ui::Banner::current();
        EXPECT_EQ(banner ? banner->text() : "", c.editBanner);
        if (c.editBanner.empty()) {
            // Without a banner the edit screen is on top and holds the very car the container
            // shows.
            auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->car(), tabs->car());
        } else {
            // With a banner nothing is pushed and the container stays on top.
            EXPECT_EQ(nav->topViewController(), tabs);
            banner->hide();
        }
    }
}

// What a save from the device tab was accepted with is the device the container holds: the next
// edit starts from it, and "拨打" is offered for the saved number and dials it.
TEST_F(CustomTabBarTest, TheNextEditAndCallStartFromWhatTheLastSaveWasAcceptedWith) {
    prefs->set("RID", "1");
    auto car = device(std::nullopt);
    // t_id "7" is the id the expected save queries carry.
    car->set(Car::t_id, "7");
    auto tabs = open(car);
    ASSERT_TRUE(tapTab(113));
    // Every upTerInfo save is answered with result 1, so each save is accepted.
    http->respondAlways("upTerInfo", {200, "text/xml", "<?xml version=\"1.0\"?><GPS><result>1</result></GPS>"});
    // Opens the edit screen, types into its rows and saves; the fields it opened with.
    const auto editAndSave = [&](const std::vector<std::pair<int, std::string>>& typed) {
        std::vector<std::string> shown;
        // An empty list is returned when the edit item or screen is missing, which makes the
        // comparisons below fail rather than dereference null.
        if (!driver.tapText("编辑")) return shown;
        auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
        if (!edit) return shown;
        const auto fieldOf = [&](int row) {
            return driver.find([&](const platform::ui::View& v) {
                return dynamic_cast<const platform::ui::TextField*>(&v) && v.tag() == row;
            });
        };
        for (int row = 0; row < 4; ++row) {
            auto field = std::dynamic_pointer_cast<platform::ui::TextField>(fieldOf(row));
            shown.push_back(field ? field->text() : "<none>");
        }
        for (const auto& [row, text] : typed) EXPECT_TRUE(driver.typeText(fieldOf(row), text)) << row;
        EXPECT_TRUE(driver.tapText("保存"));
        auto alerts = platform::ui::AlertView::visibleAlerts();
        // A single alert is confirmed with "确定"; none or several are left unpressed.
        if (alerts.size() == 1) alerts[0]->pressButton("确定");
        loop->runUntilIdle();
        // The re-read is answered from shownSim, set when the car had no sim, so its record lacks
        // the saved number. The checks after it show that the saved values still win.
        answerWaiting();
        EXPECT_EQ(nav->topViewController(), tabs);
        return shown;
    };
    const auto lastSave = [&] {
        const auto saves = http->requestsTo("upTerInfo");
        // The query of the last upTerInfo request, or an empty string if none went out.
        return saves.empty() ? std::string() : saves.back().query;
    };
    const auto saveOf = [](const std::string& name, const std::string& sim, const std::string& pwd,
                           const std::string& remark) {
        std::string query;
        // Builds the expected query with jm signed over t_id alone, joining the pairs with "&" in
        // the order GpsApiClient::query returns them.
        for (const auto& [key, value] : GpsApiClient::query({{"t_id", "7"}, {"tname", name}, {"sim", sim},
                                                             {"simpwd", pwd}, {"bz", remark},
                                                             {"jm", GpsApiClient::jmWithFields({"7"})}})) {
            query += (query.empty() ? "" : "&") + key + "=" + value;
        }
        return query;
    };

    ASSERT_EQ(rightItems(tabs->navigationItem()), std::vector<std::string>{"编辑"});
    // The first edit opens with only the name, because the car was made without a sim, remark or
    // password.
    EXPECT_EQ(editAndSave({{1, "13800138000"}, {2, "车库"}, {3, "9999"}}),
              (std::vector<std::string>{"电动车一号", "", "", ""}));
    EXPECT_EQ(lastSave(), saveOf("电动车一号", "13800138000", "9999", "车库"));
    EXPECT_EQ(rightItems(tabs->navigationItem()), (std::vector<std::string>{"编辑", "拨打"}));
    // The second edit opens with everything the first save sent. Only the name and sim are typed,
    // so the password and remark go out again unchanged.
    EXPECT_EQ(editAndSave({{0, "电动车二号"}, {1, "13900139000"}}),
              (std::vector<std::string>{"电动车一号", "13800138000", "车库", "9999"}));
    EXPECT_EQ(lastSave(), saveOf("电动车二号", "13900139000", "9999", "车库"));

    auto title = std::dynamic_pointer_cast<platform::ui::Label>(tabs->navigationItem().titleView());
    ASSERT_TRUE(title);
    // The title label follows the saved name.
    EXPECT_EQ(title->text(), "电动车二号");
    phone->clear();
    ASSERT_TRUE(driver.tapText("拨打"));
    // The call dials the second saved number, not the one the container was opened with.
    EXPECT_EQ(phone->asked(), std::vector<std::string>{"call 13900139000"});
}

TEST_F(CustomTabBarTest, CallPressesReuseOneDialler) {
    auto tabs = open(device("13800138000"));
    ASSERT_TRUE(tapTab(113));
    ASSERT_TRUE(driver.tapText("拨打"));
    ASSERT_TRUE(driver.tapText("拨打"));
    int diallers = 0;
    // Two presses leave exactly one WebView among the container's subviews, and it has loaded the
    // "tel:" request twice.
    for (const auto& v : tabs->view()->subviews()) {
        if (auto web = std::dynamic_pointer_cast<platform::ui::WebView>(v)) {
            ++diallers;
            ASSERT_EQ(web->requests().size(), 2u);
            EXPECT_EQ(web->requests().back().url, "tel:13800138000");
        }
    }
    EXPECT_EQ(diallers, 1);
    EXPECT_EQ(phone->asked(), (std::vector<std::string>{"call 13800138000", "call 13800138000"}));
}

TEST_F(CustomTabBarTest, BackByEntryKind) {
    auto other = device();
    auto shown = device();
    std::vector<std::shared_ptr<Car>> list{shown, other};

    auto afterLogin = open(shown, 2, list);
    ASSERT_TRUE(tapTab(111));  // back works from any tab
    ASSERT_TRUE(driver.tap(driver.findByImage("返回")));
    loop->runUntilIdle();
    // Kind 2: the stack becomes root, container, HomeVC. The HomeVC has the container's user id
    // and list, and no wxbd.
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[1], afterLogin);
    auto home = std::dynamic_pointer_cast<HomeVC>(nav->topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->userid(), "42");
    EXPECT_EQ(home->homeList(), list);
    EXPECT_EQ(home->wxbd(), std::nullopt);

    nav->popToRootViewControllerAnimated(false);
    open(shown, 1, list);
    ASSERT_TRUE(driver.tap(driver.findByImage("返回")));
    loop->runUntilIdle();
    // Kind 1: back pops to the root alone.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(CustomTabBarTest, TitleIsTheOwnNameOnlyForZU02REDAR) {
    struct Case {
        std::string model;
        std::optional<std::string> usertname;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"ZU02REDAR", "我的车", "我的车"},
        {"ZU02REDAR", "", "电动车一号"},
        {"ZU02REDAR", std::nullopt, "电动车一号"},
        {"GT02D电动车", "我的车", "电动车一号"},
    };
    // A ZU02REDAR with a non-empty usertname is titled by it. An empty or missing usertname, or
    // any other model, falls back to tName.
    for (const auto& c : cases) {
        auto car = device();
        car->set(Car::model, c.model);
        car->set(Car::usertname, c.usertname);
        auto tabs = std::make_shared<CustomTabBar>(car, "42", std::vector<std::shared_ptr<Car>>{}, 1);
        // Touching view() loads the container without pushing it, which is enough to build the
        // title label.
        tabs->view();
        auto title = std::dynamic_pointer_cast<platform::ui::Label>(tabs->navigationItem().titleView());
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title) << c.model;
    }
}

TEST_F(CustomTabBarTest, RightButtonsOfTrackingAndReplay) {
    auto tabs = open(device());
    int posted = 0;
    // Counts "novbtn" posts for as long as the observation object lives.
    auto observation = platform::notificationCenter().observe("novbtn", [&](const platform::Notification&) { ++posted; });

    ASSERT_TRUE(tapTab(111));
    // The replay tab's image item posts "novbtn" once. The chooser it opens is closed before
    // moving on.
    ASSERT_TRUE(driver.tap(driver.findByImage("重新选.png")));
    loop->runUntilIdle();
    EXPECT_EQ(posted, 1);
    closeChooser();

    ASSERT_TRUE(tapTab(110));
    // The tracking tab's item pushes a DeviceMoveVC for the container's car.
    ASSERT_TRUE(driver.tap(driver.findByImage("设备转移")));
    auto move = std::dynamic_pointer_cast<DeviceMoveVC>(nav->topViewController());
    ASSERT_TRUE(move);
    EXPECT_EQ(move->car(), tabs->car());
}

}  // namespace
}  // namespace tracker
