#include "accounts/SearchVC.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/AboutVC.h"
#include "accounts/HomeCustomCell.h"
#include "app/CustomTabBar.h"
#include "app/ScreenRegistry.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Banner.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UiDriver.h"
#include "shared/SharedRecords.h"
#include "util/SystemUtil.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "tracking/MonitorVC.h"
#include "tracking/TrackingVC.h"

namespace tracker {
namespace {

using Tags = std::map<std::string, std::string>;

// Installed as the web_key setting and appended to every expected signature.
constexpr const char* kWebKey = "K3yForT3stsOnly12345";

// Builds one Terminal element; std::map iterates its tags in sorted order, and the text is
// inserted without escaping.
std::string terminal(const Tags& tags) {
    std::string xml = "<Terminal>";
    for (const auto& [tag, text] : tags) xml += "<" + tag + ">" + text + "</" + tag + ">";
    return xml + "</Terminal>";
}

// Wraps a result fragment in the SOAP envelope of a selTer response; an empty fragment gives a
// response with no result element.
std::string selTerAnswer(const std::string& result) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><selTerResponse "
           "xmlns=\"http://tempuri.org/\">" +
           result + "</selTerResponse></soap:Body></soap:Envelope>";
}

// A 200 text/xml answer listing the given devices; an empty vector gives an empty TerminalList.
support::Answer found(const std::vector<Tags>& devices) {
    std::string list;
    for (const auto& d : devices) list += terminal(d);
    return {200, "text/xml", selTerAnswer("<selTerResult><TerminalList>" + list + "</TerminalList></selTerResult>")};
}

class SearchVCTest : public support::KeyWindowFixture {
protected:
    SearchVCTest() {
        // UserID 42 becomes the vip_id sent and the user ID handed to the screens a row opens.
        platform::installPreferences(prefs);
        prefs->set("UserID", "42");
        platform::Settings values;
        values.set("soap_url", "http://127.0.0.1:8089");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        registerScreens(platform::ui::controllerRegistry());
        // A plain root lets cases pop back to it and start again with an empty stack above.
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
    }
    ~SearchVCTest() override {
        // A request keeps itself until it is answered: answer what the test left waiting.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        // Delivers those failures before the global installs are removed.
        loop->runUntilIdle();
        platform::installPreferences(nullptr);
        platform::installSettings(platform::Settings());
        platform::net::installHttp(nullptr);
    }

    // Opens the screen and answers its search.
    std::shared_ptr<SearchVC> open(const support::Answer& answer, std::string text = "粤B") {
        search = std::make_shared<SearchVC>(std::move(text));
        nav->pushViewController(search, false);
        // The search is sent when the screen appears, so it is pending by now; the return value is
        // not checked here.
        http->answerPending("127.0.0.1", answer);
        loop->runUntilIdle();
        return search;
    }

    // An empty string stands for no banner, so cases compare "" for silence.
    std::string bannerText() const {
        auto banner = platform::ui::Banner::current();
        return banner ? banner->text() : std::string();
    }

    std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
    // Holds every request the code sends, with its body and its cancelled flag.
    std::shared_ptr<support::ScriptedHttp> http = support::ScriptedHttp::install();
    std::shared_ptr<platform::ui::NavigationController> nav;
    // The screen from the last open, kept so cases can inspect it after other pushes.
    std::shared_ptr<SearchVC> search;
    platform::ui::UiDriver driver;
};

TEST_F(SearchVCTest, SendsTheTypedTextEscapedAndSignsItAsTyped) {
    // The search text holds XML-special characters.
    open(found({}), "a<b&c");
    ASSERT_EQ(http->requests().size(), 1u);
    // The signature covers the text as typed, then the user ID and the web key, joined by '&'.
    const std::string jm = SystemUtil::sha1(std::string("a<b&c&42&") + kWebKey);
    // In the body the text appears escaped, while the signature was computed on the raw text.
    EXPECT_NE(http->lastRequest().body.find("<selTer xmlns=\"http://tempuri.org/\"><search>a&lt;b&amp;c</search>"
                                            "<vip_id>42</vip_id><jm>" + jm + "</jm></selTer>"),
              std::string::npos)
        << http->lastRequest().body;
}

TEST_F(SearchVCTest, AnswerTable) {
    using platform::net::FailureKind;
    struct Case {
        const char* what;
        support::Answer answer;
        std::string banner;
        std::size_t rows;
        bool notFoundAlert;
    };
    // Failures keep the two rows already shown and only raise a banner; an empty list clears the
    // rows and shows the not-found alert.
    const std::vector<Case> cases = {
        {"devices", found({{{"tName", "粤B1"}}, {{"tName", "粤B2"}}, {{"tName", "粤B3"}}}), "", 3, false},
        {"one device", found({{{"tName", "粤B1"}}}), "", 1, false},
        {"empty list", found({}), "", 0, true},
        {"no result element", {200, "text/xml", selTerAnswer("")}, "加载失败，网络通讯异常", 2, false},
        {"status 500", {500, "text/xml", selTerAnswer("")}, "加载失败，网络通讯异常", 2, false},
        {"transport", support::Answer::failing(FailureKind::TimedOut), "加载失败，网络通讯异常", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's screen together with any alert and banner it left.
        nav->popToRootViewControllerAnimated(false);
        for (auto& alert : platform::ui::AlertView::visibleAlerts()) alert->dismiss();
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        // A screen that already shows two devices, then appears again and gets the answer.
        open(found({{{"tName", "甲"}}, {{"tName", "乙"}}}));
        // Pushing and popping a controller makes the search screen appear again, which sends a
        // fresh search.
        nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        nav->popViewControllerAnimated(false);
        // That second search is the one this case answers.
        ASSERT_TRUE(http->answerPending("127.0.0.1", c.answer));
        loop->runUntilIdle();

        EXPECT_EQ(bannerText(), c.banner);
        // Every outcome, success or failure, removes the wait indicator.
        EXPECT_TRUE(platform::ui::Hud::visible().empty());
        EXPECT_EQ(search->homeTable()->numberOfRowsInSection(0), static_cast<int>(c.rows));
        const auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.notFoundAlert ? 1u : 0u);
        if (c.notFoundAlert) {
            EXPECT_EQ(alerts[0]->title(), "绑定提示");
            EXPECT_EQ(alerts[0]->message(), "未找到该设备，请重新输入正确的终端名");
            // Confirming the not-found alert leaves the search screen, so only the root remains.
            ASSERT_TRUE(driver.tapText("确定"));
            loop->runUntilIdle();
            EXPECT_EQ(nav->viewControllers().size(), 1u);
        }
    }
}

// A found device's row names it as every screen does: a rename on its way shows, and its refusal
// puts the former name back.
TEST_F(SearchVCTest, ARowFollowsTheDevicesName) {
    open(found({{{"tName", "粤B1"}, {"sn", "358000000000001"}}, {{"tName", "粤B2"}, {"sn", "358000000000002"}}}));
    const auto rowName = [this] {
        // Lays out the table first so the visible cell reflects the current record; "no row"
        // stands for a missing or foreign cell.
        search->homeTable()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<HomeCustomCell>(search->homeTable()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->numberLab()->text() : "no row";
    };
    EXPECT_EQ(rowName(), "粤B1");
    // The device record is shared and looked up by its sn, so a change made here reaches the
    // search row.
    auto& info = SharedRecords::device("358000000000001")->info();
    DeviceFields renamed = info.value();
    renamed.over({{Car::tName, "粤B9"}});
    info.change(renamed);
    const RecordTicket sent = recordTicket();
    EXPECT_EQ(rowName(), "粤B9");
    // Putting back with the ticket taken after the change restores the former name in the row.
    info.putBack(sent);
    EXPECT_EQ(rowName(), "粤B1");
}

TEST_F(SearchVCTest, ARepeatedAppearanceLeavesOneSearchAndNoIndicator) {
    search = std::make_shared<SearchVC>("粤B");
    nav->pushViewController(search, false);
    // The push and pop make the screen appear a second time before the first search is answered.
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_EQ(platform::ui::Hud::visible().size(), 1u);
    // The second appearance cancels the first search and sends another, under a single indicator.
    ASSERT_EQ(http->requests().size(), 2u);
    EXPECT_TRUE(http->requests()[0].cancelled);

    // Only the live search is answered; an empty list ends the indicator and shows the not-found
    // alert.
    ASSERT_TRUE(http->answerPending("127.0.0.1", found({})));
    loop->runUntilIdle();
    EXPECT_TRUE(platform::ui::Hud::visible().empty());
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
}

TEST_F(SearchVCTest, LeavingAbandonsTheSearchWithItsIndicator) {
    nav->pushViewController(std::make_shared<SearchVC>("粤B"), false);
    loop->runUntilIdle();
    ASSERT_EQ(platform::ui::Hud::visible().size(), 1u);
    // Popping the screen cancels its search and removes its indicator.
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_TRUE(http->requests()[0].cancelled);
    EXPECT_TRUE(platform::ui::Hud::visible().empty());
    // A cancelled request is no longer pending, so there is nothing left to answer.
    EXPECT_FALSE(http->answerPending("127.0.0.1", found({})));
    loop->runUntilIdle();
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
}

TEST_F(SearchVCTest, RowsGateOnTheAddressAndOpenTheDevice) {
    struct Case {
        Tags device;
        std::string banner;
        bool noFixAlert;
        std::string opens;  // class name of the screen pushed, empty for none
    };
    // The first four addresses block the row: three with a banner and one with the no-fix alert.
    // Otherwise a tracking screen opens, whatever the carstate says, or a tab bar for the
    // XZU02REDAR model.
    const std::vector<Case> cases = {
        {{{"address", "待机未上线"}}, "待机未上线，暂时不能定位哦!", false, ""},
        {{{"address", "设备已过期"}, {"carstate", "行驶"}},
         "您查询的终端已过期，请即时续费或联系卖家，以便继续享受我们的服务!", false, ""},
        {{{"address", "电压不符"}}, "您查询的终端电压不符，请联系卖家，以便继续享受我们的服务!", false, ""},
        {{{"address", "在线未定位"}}, "", true, ""},
        {{{"address", "深圳市南山区"}, {"carstate", "设备已过期"}}, "", false, "TrackingVC"},
        {{{"address", "深圳"}, {"carstate", "离线未定位"}}, "", false, "TrackingVC"},
        {{{"address", "深圳"}, {"model", "XZU02REDAR"}}, "", false, "CustomTabBar"},
    };
    for (const auto& c : cases) {
        // The map sorts "address" first, so each case is labelled by its address.
        SCOPED_TRACE(c.device.begin()->second);
        nav->popToRootViewControllerAnimated(false);
        // The tracking screen of the case before still waits for its answers.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        // emplace leaves a case's own tags in place and only adds the missing name, sn and
        // versions.
        Tags device = c.device;
        device.emplace("tName", "粤B1");
        device.emplace("sn", "3520001");
        device.emplace("versions", "2");
        // The case device is row 0; a second device follows it.
        open(found({device, {{"tName", "粤B2"}}}));
        ASSERT_TRUE(driver.selectRow({0, 0}));
        loop->runUntilIdle();

        EXPECT_EQ(bannerText(), c.banner);
        const auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.noFixAlert ? 1u : 0u);
        if (c.noFixAlert) {
            EXPECT_EQ(alerts[0]->tag(), SearchVC::kNoFixAlertTag);
            alerts[0]->pressButton("确定");
        }
        EXPECT_EQ(nav->topViewController()->className(), c.opens.empty() ? "SearchVC" : c.opens);
        // The tapped row does not stay selected.
        EXPECT_FALSE(search->homeTable()->indexPathForSelectedRow());
        const auto& car = search->homeList()[0];
        // A tracking screen gets the tapped car, its versions value, its sn and the user ID, with
        // an empty list and no wxbd.
        if (auto tracking = std::dynamic_pointer_cast<TrackingVC>(nav->topViewController())) {
            EXPECT_EQ(tracking->car(), car);
            EXPECT_EQ(tracking->version(), "2");
            EXPECT_EQ(tracking->sn(), "3520001");
            EXPECT_EQ(tracking->userID1(), "42");
            EXPECT_TRUE(tracking->homeList().empty());
            EXPECT_EQ(tracking->wxbd(), std::nullopt);
        }
        // The tab bar gets the whole found list and homeOrlogin 1.
        if (auto tabs = std::dynamic_pointer_cast<CustomTabBar>(nav->topViewController())) {
            EXPECT_EQ(tabs->car(), car);
            EXPECT_EQ(tabs->userID1(), "42");
            EXPECT_EQ(tabs->homeList(), search->homeList());
            EXPECT_EQ(tabs->homeOrlogin(), 1);
        }
    }
}

TEST_F(SearchVCTest, RowIconsUseTheSearchRuleForTheSleepTypeModels) {
    // Row 0 is a moving device that shows its own car image with "_run". The other two rows hit
    // the sleep-interval and feedback "0" rules of the search icon.
    open(found({{{"model", "ZE03Dudiz"}, {"carImg", "105.png"}, {"carstate", "行驶"}, {"stoptime", "0"}},
                {{"model", "H1"}, {"state", "2"}, {"feedback", "1"}, {"XMtime", "6"}, {"carstate", "静止"}},
                {{"model", "VE03V+"}, {"state", "1"}, {"feedback", "0"}, {"oldXMtime", "12"}}}));
    auto icon = [&](int row) {
        auto cell = std::dynamic_pointer_cast<HomeCustomCell>(search->homeTable()->cellForRowAtIndexPath({0, row}));
        return cell->carImg()->image();
    };
    EXPECT_EQ(icon(0), "105_run.png");
    EXPECT_EQ(icon(1), "6h.png");
    EXPECT_EQ(icon(2), "12h.png");
}

TEST_F(SearchVCTest, MonitorSelection) {
    std::vector<Tags> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back({{"tName", "车" + std::to_string(i)}});
    open(found(twelve));

    // The monitor button puts the list into selection mode.
    ASSERT_TRUE(driver.tapTag(SearchVC::kMonitorTag));
    EXPECT_TRUE(search->isEditing());
    // Confirming with nothing ticked only raises a banner.
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_EQ(bannerText(), "请选择你所要监控的车辆!");
    for (int row : {1, 4, 7}) ASSERT_TRUE(driver.selectRow({0, row}));
    // Selecting row 4 again unticks it, leaving rows 1, 5 and 7: three cars.
    ASSERT_TRUE(driver.selectRow({0, 4}));  // unticked again
    ASSERT_TRUE(driver.selectRow({0, 5}));
    EXPECT_EQ(nav->topViewController(), search);
    ASSERT_TRUE(driver.tapText("确定"));
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "您选择了3辆车，确定进行监控吗？");
    // Cancelling the ticked-cars alert keeps selection mode and the ticks.
    ASSERT_TRUE(alerts[0]->pressButton("取消"));
    EXPECT_TRUE(search->isEditing());
    EXPECT_EQ(search->selectedDic().size(), 3u);

    // With twelve devices, select-all warns about the wait instead of giving the count.
    ASSERT_TRUE(driver.tapText("全选"));
    alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "您确定要监控全部设备吗？信息量太多会延长您的等待...");
    // Confirming opens the monitor with every found car and ends selection mode.
    ASSERT_TRUE(alerts[0]->pressButton("确定"));
    auto monitor = std::dynamic_pointer_cast<MonitorVC>(nav->topViewController());
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->moitorCars(), search->homeList());
    EXPECT_FALSE(search->isEditing());
    EXPECT_EQ(search->navigationItem().leftBarButtonItem(), nullptr);
}

TEST_F(SearchVCTest, MonitorAllOfAFewDevicesAsksWithTheCountAndCancelEndsTheSelection) {
    // Both counts get the counted select-all alert, unlike the twelve devices above.
    for (int count : {1, 8}) {
        SCOPED_TRACE(count);
        nav->popToRootViewControllerAnimated(false);
        std::vector<Tags> devices;
        for (int i = 0; i < count; ++i) devices.push_back({{"tName", "车" + std::to_string(i)}});
        open(found(devices));

        ASSERT_TRUE(driver.tapTag(SearchVC::kMonitorTag));
        ASSERT_TRUE(driver.tapText("全选"));
        const auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->tag(), SearchVC::kMonitorAllAlertTag);
        EXPECT_EQ(alerts[0]->title(), "温馨提示：");
        EXPECT_EQ(alerts[0]->message(), "您选择了" + std::to_string(count) + "辆车，确定进行全部监控吗？");
        // Cancelling select-all ends selection mode completely and removes both bar button sides.
        ASSERT_TRUE(alerts[0]->pressButton("取消"));
        EXPECT_FALSE(search->isEditing());
        EXPECT_FALSE(search->homeTable()->isEditing());
        EXPECT_EQ(search->navigationItem().leftBarButtonItem(), nullptr);
        EXPECT_TRUE(search->navigationItem().rightBarButtonItems().empty());
        EXPECT_EQ(nav->topViewController(), search);
    }
}

TEST_F(SearchVCTest, ConfirmingTheTickedDevicesOpensTheMonitorWithThem) {
    std::vector<Tags> devices;
    for (int i = 0; i < 5; ++i) devices.push_back({{"tName", "车" + std::to_string(i)}});
    open(found(devices));
    ASSERT_TRUE(driver.tapTag(SearchVC::kMonitorTag));
    // Rows are ticked in the order 3 then 1.
    for (int row : {3, 1}) ASSERT_TRUE(driver.selectRow({0, row}));
    ASSERT_TRUE(driver.tapText("确定"));
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), SearchVC::kMonitorTickedAlertTag);
    ASSERT_TRUE(alerts[0]->pressButton("确定"));

    auto monitor = std::dynamic_pointer_cast<MonitorVC>(nav->topViewController());
    ASSERT_TRUE(monitor);
    const auto& list = search->homeList();
    // The monitor receives the cars in the order they were ticked, not in row order.
    EXPECT_EQ(monitor->moitorCars(), (std::vector<std::shared_ptr<Car>>{list[3], list[1]}));
    EXPECT_FALSE(search->isEditing());
    EXPECT_EQ(search->navigationItem().leftBarButtonItem(), nullptr);
}

TEST_F(SearchVCTest, MonitorAllWithNoDeviceAndTheOtherBarButtons) {
    open(found({}));
    // The empty list's not-found alert is dismissed first.
    for (auto& alert : platform::ui::AlertView::visibleAlerts()) alert->dismiss();
    // Called directly because selection mode is not entered; with no devices, select-all only
    // raises a banner.
    search->selectAllItemClick();
    EXPECT_EQ(bannerText(), "没有可以监控的设备");

    ASSERT_TRUE(driver.tapTag(SearchVC::kAboutTag));
    EXPECT_EQ(nav->topViewController()->className(), "AboutVC");
    nav->popViewControllerAnimated(false);
    // Back on the list, the search runs again under its indicator; it fails, and the indicator goes.
    ASSERT_TRUE(http->answerPending("127.0.0.1", support::Answer::failing(platform::net::FailureKind::ConnectFailed)));
    loop->runUntilIdle();
    ASSERT_TRUE(driver.tapTag(SearchVC::kAddDeviceTag));
    EXPECT_EQ(nav->topViewController()->className(), "InsterDeviceVC");
}

}  // namespace
}  // namespace tracker
