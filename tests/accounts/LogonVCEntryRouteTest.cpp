/*
 * Drives the login screen through a successful login followed by a scripted device-list answer,
 * then checks which screen is pushed above it and what it is given. logInWithList scripts both the
 * userLogin and selTerList answers before typing, so one runUntilIdle completes the whole
 * exchange. Each table row turns its Device pairs into list items and names the expected screen.
 * Where one device is picked, the row also gives that device's index. Two further tests cover an
 * account with no devices and list failures that leave the login screen in place.
 */
#include <gtest/gtest.h>

#include "accounts/HomeVC.h"
#include "app/CustomTabBar.h"
#include "tracking/TrackingVC.h"
#include "LogonVCTestFixture.h"

namespace tracker::testing {
namespace {

// One list item's model and carstate text. items() adds a generated sn and versions next to these.
struct Device {
    const char* model;
    const char* carstate;
};

// Which view controller is expected second on the navigation stack, directly above the login
// screen.
enum class Opens { Home, TabBar, Tracking };

struct RouteCase {
    const char* what;
    std::vector<Device> devices;
    Opens opens;
    int chosen = -1;  // the device handed to the tab container or tracking screen
};

class LogonVCEntryRouteTest : public LogonVCTestFixture {
protected:
    // Item i gets sn "SN<i>" and versions "V<i>". Two devices therefore give SN0/V0 and SN1/V1,
    // which lets the checks below tell handed devices apart by order and lets the Tracking case
    // expect "V<chosen>".
    static std::string items(const std::vector<Device>& devices) {
        std::string out;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            out += "<item><sn>SN" + std::to_string(i) + "</sn><versions>V" + std::to_string(i) + "</versions><model>" +
                   devices[i].model + "</model><carstate>" + devices[i].carstate + "</carstate></item>";
        }
        return out;
    }

    // Logs in as user 77 and answers the list request with `listBody`.
    void logInWithList(const std::string& listBody) {
        show();
        // Result 1 with user id 77. respondTo scripts the answer before the request exists, so it
        // is served as soon as the login is sent.
        http->respondTo("userLogin", xml(gps("1", loginItem("77"))));
        http->respondTo("selTerList", xml(listBody));
        logIn("demo", "secret1");
        // Lets the login answer, the list request it triggers, the list answer and the resulting
        // push all finish.
        loop->runUntilIdle();
    }
};

TEST_F(LogonVCEntryRouteTest, TheDevicesChooseTheNextScreen) {
    // Six identical, unblocked electric devices. The table still expects Home, so a list of that
    // size does not route to the tab container.
    const std::vector<Device> sixElectric(6, Device{"ZU02REDAR", "静止"});
    // Per the expectations: one unblocked electric device opens the tab container and one car
    // opens tracking. With several electric devices the first unblocked one is chosen (index 2
    // when the first two are blocked). A car in a mixed list, an all-blocked list, an expired
    // device or a device without a fix opens Home. A model that only contains the electric name
    // still counts as a car.
    const RouteCase cases[] = {
        {"one device without a fix", {{"ZI06R", "在线未定位"}}, Opens::Home},
        {"one expired electric device", {{"GT02D电动车", "设备已过期"}}, Opens::Home},
        {"one electric device", {{"GT02D电动车", "离线"}}, Opens::TabBar, 0},
        {"one car", {{"ZI06R", "静止"}}, Opens::Tracking, 0},
        {"three electric, the first two blocked",
         {{"ZU02REDAR", "待机未上线"}, {"新RI02D电动车", "待机未上线"}, {"GT02D电动车", "行驶"}},
         Opens::TabBar,
         2},
        {"a car among electric devices", {{"ZU02REDAR", "静止"}, {"ZI06R", "静止"}, {"GT02D电动车", "静止"}}, Opens::Home},
        {"two electric, both blocked", {{"ZU02REDAR", "电压不符"}, {"GT02D电动车", "设备已过期"}}, Opens::Home},
        {"a model that only contains the electric name", {{"ZU02REDAR2", "静止"}}, Opens::Tracking, 0},
        {"six electric devices", sixElectric, Opens::Home},
        {"no items with result 1", {}, Opens::Home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh navigation stack, a new login screen and an empty request record,
        // so the previous case's pushed screen and requests cannot satisfy this one.
        // logInWithList's show() wraps the new logon in a new navigation controller.
        nav.reset();
        logon = std::make_shared<LogonVC>();
        http->clearRequests();
        logInWithList(gps("1", items(c.devices)));

        EXPECT_FALSE(hudShown());
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        const auto top = nav->viewControllers()[1];
        std::vector<std::shared_ptr<Car>> handed;
        std::shared_ptr<Car> chosen;
        switch (c.opens) {
            case Opens::Home: {
                auto home = std::dynamic_pointer_cast<HomeVC>(top);
                ASSERT_TRUE(home);
                EXPECT_EQ(home->userid(), "77");
                EXPECT_EQ(home->wxbd(), "1");
                handed = home->homeList();
                break;
            }
            case Opens::TabBar: {
                auto tabs = std::dynamic_pointer_cast<CustomTabBar>(top);
                ASSERT_TRUE(tabs);
                EXPECT_EQ(tabs->userID1(), "77");
                // The tab container reached from login is expected to carry homeOrlogin 2.
                EXPECT_EQ(tabs->homeOrlogin(), 2);
                EXPECT_FALSE(nav->isNavigationBarHidden());
                handed = tabs->homeList();
                chosen = tabs->car();
                break;
            }
            case Opens::Tracking: {
                auto tracking = std::dynamic_pointer_cast<TrackingVC>(top);
                ASSERT_TRUE(tracking);
                EXPECT_EQ(tracking->userID1(), "77");
                EXPECT_EQ(tracking->wxbd(), "1");
                EXPECT_EQ(tracking->title(), "单车追踪");
                // Rebuilds the versions text items() gave the chosen device, e.g. chosen 0 gives
                // "V0".
                std::string version = "V";
                version += std::to_string(c.chosen);
                EXPECT_EQ(tracking->version(), version);
                EXPECT_FALSE(nav->isNavigationBarHidden());
                handed = tracking->homeList();
                chosen = tracking->car();
                break;
            }
        }
        // Every screen gets the whole list in answer order, not only the chosen device.
        ASSERT_EQ(handed.size(), c.devices.size());
        // The sn numbering from items() proves both completeness and order.
        for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i]->get(Car::sn), "SN" + std::to_string(i));
        if (c.chosen >= 0) {
            ASSERT_TRUE(chosen);
            // Compares pointers: the chosen device must be the very Car object held in the handed
            // list, not an equal copy.
            EXPECT_EQ(chosen, handed[static_cast<std::size_t>(c.chosen)]);
        }
    }
}

// A list answer with result 0 still opens Home, with an empty list, and writes the user id to
// preferences itself.
TEST_F(LogonVCEntryRouteTest, AnAccountWithoutDevicesOpensAnEmptyListAndStoresTheUserIdAgain) {
    show();
    http->respondTo("userLogin", xml(gps("1", loginItem("77"))));
    logIn("demo", "secret1");
    loop->runUntilIdle();
    // UserID is removed after the login stored it but before the list is answered. Finding it
    // again afterwards shows the list handler writes it too.
    prefs->remove("UserID");
    // No list answer was scripted, so the request is still waiting. ASSERT_TRUE confirms one was
    // pending before answering it now.
    ASSERT_TRUE(http->answerPending("selTerList", xml(gps("0"))));
    loop->runUntilIdle();

    auto home = std::dynamic_pointer_cast<HomeVC>(nav->topViewController());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->homeList().empty());
    EXPECT_EQ(prefs->get("UserID"), "77");
    EXPECT_FALSE(hudShown());
}

TEST_F(LogonVCEntryRouteTest, AFailedListKeepsTheLoginScreenWithItsBanner) {
    // An unknown result code puts the code into the banner. A body without a GPS root gives the
    // same banner without a code. A transport timeout gives a separate text.
    const std::pair<support::Answer, const char*> cases[] = {
        {xml(gps("500")), "网络通讯异常,错误500"},
        {xml("<html/>"), "网络通讯异常,错误"},
        {support::Answer::failing(platform::net::FailureKind::TimedOut), "加载失败，网络通讯异常"},
    };
    show();
    // show() runs only once: each failure keeps the same login screen on top, so the next
    // iteration logs in again from it.
    for (const auto& [answer, banner] : cases) {
        SCOPED_TRACE(banner);
        http->respondTo("userLogin", xml(gps("1", loginItem("77"))));
        http->respondTo("selTerList", answer);
        logIn("demo", "secret1");
        loop->runUntilIdle();
        EXPECT_EQ(bannerText(), banner);
        EXPECT_FALSE(hudShown());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_EQ(prefs->get("UserID"), "77") << "the login itself was stored";
    }
}

}  // namespace
}  // namespace tracker::testing
