#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../accounts/HomeVCTestFixture.h"
#include "accounts/HomeCustomCell.h"
#include "app/CustomTabBar.h"
#include "app/ScreenRegistry.h"
#include "commands/OrderVC.h"
#include "devices/EditMessageViewController.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/TextField.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"

namespace tracker::testing_home {
namespace {

constexpr const char* kRenamedOnTheWire = "tname=%E5%B0%8F%E7%94%B5%E9%A9%B4%E4%B9%99&";

// An account's device list with an electric bike, whose tab container the user opens from its row.
// Requests wait until the test answers them.
class DeviceRecordScreensTest : public HomeVCFixture {
protected:
    DeviceRecordScreensTest() { registerScreens(platform::ui::controllerRegistry()); }

    // A new session on a new list, answered with the bike named as the service holds it.
    void startOver() {
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        http->clearRequests();
        AppHelper::removeHUD();
        SharedRecords::reset();
        nav->popToRootViewControllerAnimated(false);
        home = std::make_shared<HomeVC>();
        open();
        answerList({{"小电驴", "静止", "GT02D电动车"}, {"宝马X5", "静止", "GT06"}});
    }
    std::string rowName(int row) {
        home->homeTable()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<HomeCustomCell>(home->homeTable()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->numberLab()->text() : "no row";
    }
    std::shared_ptr<CustomTabBar> openRow(int row) {
        home->tableViewDidSelectRowAtIndexPath(*home->homeTable(), {0, row});
        loop->runUntilIdle();
        answerTrackingReads();
        return std::dynamic_pointer_cast<CustomTabBar>(nav->topViewController());
    }
    bool answerForm(const std::string& method, const std::string& result) {
        const bool waiting = http->answerPending("/" + method + "?",
                                                 {200, "text/xml", "<GPS><result>" + result + "</result></GPS>"});
        loop->runUntilIdle();
        return waiting;
    }
    void answerTrackingReads() {
        while (answerForm("selTerGZ", "0")) {
        }
    }
    // The device tab's reads (as it loads and as it appears) find the bike as the service holds it.
    void answerDeviceTab() {
        const support::Answer held{200, "text/xml",
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getTerminalBySnBResponse "
                      "xmlns=\"http://tempuri.org/\"><getTerminalBySnBResult><TerminalList><Terminal><tName>小电驴"
                      "</tName><sn>358000000000</sn><model>GT02D电动车</model></Terminal></TerminalList>"
                      "</getTerminalBySnBResult></getTerminalBySnBResponse></soap:Body></soap:Envelope>"};
        while (http->answerPending("/soap", held)) {
        }
        loop->runUntilIdle();
    }
    // On the device tab: 编辑, the name typed, 保存, 确定. The save is then on its way.
    void renameOnTheDeviceTab(CustomTabBar& tabs, const std::string& name) {
        ASSERT_TRUE(driver().tapTag(CustomTabBar::kFirstButtonTag + 3));
        answerDeviceTab();
        tabs.editDeviceMessage();
        auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
        ASSERT_TRUE(edit);
        std::shared_ptr<platform::ui::TextField> field;
        for (const auto& view : edit->tablev_detail()->cellForRowAtIndexPath({0, 0})->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) field = found;
        }
        ASSERT_TRUE(driver().typeText(field, name));
        ASSERT_TRUE(driver().tapText("保存"));
        ASSERT_TRUE(topAlert()->pressButton("确定"));
        loop->runUntilIdle();
        ASSERT_EQ(http->requestsTo("/upTerInfo?").size(), 1u);
    }
};

// The bike renamed on the device tab, and the user back on the list while the rename is on its
// way, so the list's reload was asked after the rename went out and its answer may bring the old
// name. Whichever answers first, the row shows the new name, and the bike opened from the row
// stores a contact under it.
TEST_F(DeviceRecordScreensTest, ARenameTakenWhileTheUserIsBackOnTheListReachesTheRowAndTheSaves) {
    for (const bool renameFirst : {true, false}) {
        SCOPED_TRACE(renameFirst ? "the rename answers first" : "the list answers first");
        startOver();
        auto tabs = openRow(0);
        ASSERT_TRUE(tabs);
        renameOnTheDeviceTab(*tabs, "小电驴乙");
        nav->popViewControllerAnimated(false);
        answerDeviceTab();  // asked after the rename went out, it may bring the old name
        tabs->leftClick();
        loop->runUntilIdle();
        ASSERT_EQ(nav->topViewController(), home);
        ASSERT_EQ(listRequests().size(), 2u);
        EXPECT_EQ(rowName(0), "小电驴乙") << "the rename on its way shows at once";
        if (renameFirst) {
            ASSERT_TRUE(answerForm("upTerInfo", "1"));
            EXPECT_EQ(bannerText(), "修改成功");
        }
        answerList({{"小电驴", "静止", "GT02D电动车"}, {"宝马X5", "静止", "GT06"}});
        if (!renameFirst) {
            ASSERT_TRUE(answerForm("upTerInfo", "1"));
        }
        EXPECT_EQ(rowName(0), "小电驴乙");

        tabs = openRow(0);
        ASSERT_TRUE(tabs);
        ASSERT_TRUE(driver().tapTag(CustomTabBar::kFirstButtonTag + 2));
        loop->runUntilIdle();
        auto settings = std::dynamic_pointer_cast<OrderVC>(tabs->viewControllers()[2]);
        ASSERT_TRUE(settings);
        for (const char* method : {"selCheckedZD", "selCS", "selWL", "selQY"}) answerForm(method, "0");
        answerTrackingReads();
        settings->alarmExchange().loadPhoneandemail("13912345678", "");
        const auto stored = http->requestsTo("/remindME?");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NE(stored.back().query.find(kRenamedOnTheWire), std::string::npos) << stored.back().query;
    }
}

// The bike renamed on the device tab: the rename on its way shows on the list row and the tab
// container's title, and the service's refusal puts the former name back on both.
TEST_F(DeviceRecordScreensTest, ARefusedRenameLeavesNeitherTheRowNorTheTitleShowingIt) {
    const auto title = [](CustomTabBar& tabs) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(tabs.navigationItem().titleView());
        return label ? label->text() : "no title";
    };
    startOver();
    auto tabs = openRow(0);
    ASSERT_TRUE(tabs);
    renameOnTheDeviceTab(*tabs, "小电驴乙");
    EXPECT_EQ(rowName(0), "小电驴乙");
    EXPECT_EQ(title(*tabs), "小电驴乙");
    ASSERT_TRUE(answerForm("upTerInfo", "0"));
    EXPECT_EQ(rowName(0), "小电驴");
    EXPECT_EQ(title(*tabs), "小电驴");
}

}  // namespace
}  // namespace tracker::testing_home
