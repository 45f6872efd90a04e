/*
 * Tests the device transfer screen. On opening it requests selChildVip for the signed-in account
 * and lists that account's sub-accounts, without the account itself, in a picker sheet raised by
 * the 请选择 button. After a confirm alert it sends upTerChange for the chosen target. The tests
 * cover the request parameters, raising the sheet and cancelling it, the cases with no
 * sub-account, and what the change ledger holds after each transfer outcome.
 */
#include "devices/DeviceMoveVC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceScreenFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GifHud.h"
#include "service/ledger/ChangeLedger.h"
#include "service/soap/ASIServiceArgs.h"
#include "shared/SharedRecords.h"

namespace tracker {
namespace {

constexpr const char* kSn = "868120001000007";

// Builds the viplist XML of a selChildVip answer from name and id pairs.
std::string vips(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string list = "<viplist>";
    for (const auto& [name, id] : entries) list += "<vip><vname>" + name + "</vname><vid>" + id + "</vid></vip>";
    return list + "</viplist>";
}

class DeviceMoveVCTest : public DeviceScreenFixture {
protected:
    DeviceMoveVCTest() {
        // Account 1001 is the one signed in, so it is the vip_id of the list request and is left
        // out of the picker.
        prefs->set("UserName", "demo");
        prefs->set("UserID", "1001");
    }
    // A nullopt list leaves the list request unanswered.
    std::shared_ptr<DeviceMoveVC> openMove(const std::optional<support::Answer>& list) {
        auto screen = std::make_shared<DeviceMoveVC>();
        screen->setCar(carWith({{Car::t_id, "7"}, {Car::sn, kSn}, {Car::tName, "小车"}, {Car::model, "GT06"}}));
        open(screen);
        if (list) {
            answer(*list);
            // The person waits for the banner to go before touching what it covered.
            loop->advance(platform::ui::Banner::kShowTime);
        }
        return screen;
    }
    // Expects exactly one confirm alert, titled 转移提示, and accepts it.
    void transfer() {
        ASSERT_TRUE(driver.tapText("转移"));
        auto alerts = platform::ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "转移提示");
        ASSERT_TRUE(alerts[0]->pressButton("确定"));
        loop->runUntilIdle();
    }
    // Three entries, the first of them being the signed-in account itself.
    static const support::Answer& threeEntries() {
        static const support::Answer answer =
            soap("selChildVip", vips({{"demo", "1001"}, {"shop", "1003"}, {"fleet", "1004"}}));
        return answer;
    }
};

TEST_F(DeviceMoveVCTest, RowsAndTheListRequest) {
    auto screen = openMove(std::nullopt);
    ASSERT_EQ(sentMethods(), (std::vector<std::string>{"selChildVip"}));
    EXPECT_NE(http->lastRequest().body.find(
                  ASIServiceArgs::paramsFormatString(SoapParams{{"vip_id", "1001"}, {"jm", jm("1001")}})),
              std::string::npos);
    EXPECT_TRUE(platform::ui::GifHud::current());
    EXPECT_TRUE(driver.findByText("demo"));
    EXPECT_TRUE(driver.findByText("GT06"));
    EXPECT_EQ(screen->button()->currentTitle(), "请选择");
    answer(threeEntries());
    EXPECT_FALSE(platform::ui::GifHud::current());
    EXPECT_EQ(bannerText(), "加载完毕");
    ASSERT_TRUE(screen->picker());
    // Three entries give two rows, because demo (1001) is dropped.
    EXPECT_EQ(screen->picker()->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(screen->picker()->titleForRow(0, 0), "shop");
}

TEST_F(DeviceMoveVCTest, RaisingChoosesTheFirstOfferAndCancelKeepsAScrolledChoice) {
    auto screen = openMove(threeEntries());
    const double lowered = screen->pickerSheet()->frame().y;
    ASSERT_TRUE(driver.tapText("请选择"));
    EXPECT_TRUE(screen->isPickerShow());
    // Raising the sheet makes the first offer, shop (1003), the target.
    EXPECT_EQ(screen->button()->currentTitle(), "shop");
    EXPECT_EQ(screen->targetID(), "1003");
    loop->advance(DeviceMoveVC::kSheetMove);
    // After kSheetMove the sheet sits 240 higher.
    EXPECT_EQ(screen->pickerSheet()->frame().y, lowered - 240);

    screen->picker()->userSelectRow(1, 0);
    EXPECT_EQ(screen->button()->currentTitle(), "fleet");
    ASSERT_TRUE(driver.tapText("取消"));
    loop->advance(DeviceMoveVC::kSheetMove);
    EXPECT_EQ(screen->pickerSheet()->frame().y, lowered);
    // Cancel lowers the sheet but keeps the scrolled choice, 1004.
    EXPECT_EQ(screen->targetID(), "1004");
    transfer();
    // The jm argument is computed over "1004&7", which joins the target id and t_id.
    EXPECT_NE(http->lastRequest().body.find(ASIServiceArgs::paramsFormatString(
                  SoapParams{{"vip_id", "1004"}, {"t_id", "7"}, {"jm", jm("1004&7")}})),
              std::string::npos)
        << http->lastRequest().body;
    answer(soap("upTerChange", "1"));
    // A successful transfer pops back to the opener.
    EXPECT_EQ(nav->topViewController(), opener);
    EXPECT_EQ(bannerText(), "设备转移成功");

    // Raising again makes the first offer the target once more.
    nav->popToRootViewControllerAnimated(false);
    auto again = openMove(threeEntries());
    again->picker()->userSelectRow(1, 0);
    ASSERT_TRUE(driver.tapText("fleet"));
    // Raising again moves the target back to the first offer, 1003, after the earlier scroll to
    // fleet.
    EXPECT_EQ(again->targetID(), "1003");
}

TEST_F(DeviceMoveVCTest, WithoutASubAccountNothingIsSent) {
    struct Case {
        const char* what;
        std::optional<support::Answer> list;
        std::string buttonAfterRaise;
    };
    const std::vector<Case> cases = {
        {"list not arrived", std::nullopt, "无子账号"},
        {"failed list", failing(), "无子账号"},
        {"empty list", soap("selChildVip", vips({})), "无子账号"},
        {"only the account", soap("selChildVip", vips({{"demo", "1001"}})), "无子账号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Popping and clearing the requests makes each case's sentMethods hold only its own list
        // request.
        nav->popToRootViewControllerAnimated(false);
        http->clearRequests();
        auto screen = openMove(c.list);
        // While the list loads its overlay covers the screen: the steps are called as the bar does.
        screen->showAlert();
        EXPECT_EQ(bannerText(), "请选择转移子账号");
        screen->pickerShow();
        // With no sub-account to offer, the button reads 无子账号, and repeated alerts stay as a
        // banner.
        EXPECT_EQ(screen->button()->currentTitle(), c.buttonAfterRaise);
        screen->showAlert();
        EXPECT_EQ(bannerText(), "请选择转移子账号");
        EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
        EXPECT_EQ(sentMethods(), (std::vector<std::string>{"selChildVip"}));
    }
}

// What the user reads of a transfer, and what the program's end would say the service holds, by
// the device's name: a refusal written in the answer counts as refused, as a refused status does.
TEST_F(DeviceMoveVCTest, TransferResults) {
    using Outcome = Change::Outcome;
    struct Case {
        const char* what;
        support::Answer answer;
        bool moved;
        std::vector<ChangeLedger::Unheld> unheld;
    };
    // The service holds the device by another name than the screen's copy shows: a rename since.
    const ChangeLedger::Unheld refused{"大车: device transfer", Outcome::refused};
    const std::vector<Case> cases = {
        {"1", soap("upTerChange", "1"), true, {}},
        {"0", soap("upTerChange", "0"), false, {refused}},
        {"no result", {200, "text/xml", "<x/>"}, false, {refused}},
        {"status 500", {500, "text/xml", soapAnswer("upTerChange", "1")}, false, {refused}},
        {"failure", failing(), false, {{"大车: device transfer", Outcome::lost}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        ChangeLedger::reset();
        // The shared record is read as 大车, so the ledger names the change by that name.
        const auto record = SharedRecords::device(kSn);
        record->read(recordTicket(), *carWith({{Car::tName, "大车"}}), Car::Answer::live);
        auto screen = openMove(threeEntries());
        ASSERT_TRUE(driver.tapText("请选择"));
        loop->advance(DeviceMoveVC::kSheetMove);
        // 完成 confirms the first offer as the target.
        ASSERT_TRUE(driver.tapText("完成"));
        transfer();
        EXPECT_TRUE(platform::ui::GifHud::current());
        answer(c.answer);
        EXPECT_FALSE(platform::ui::GifHud::current());
        EXPECT_EQ(bannerText(), c.moved ? "设备转移成功" : "加载失败，网络通讯异常");
        // The screen stays on top only when the transfer did not go through.
        EXPECT_EQ(nav->topViewController() == screen, !c.moved);
        // Lets pending work finish before the ledger is read.
        loop->runUntilIdle();
        // A result of 0, an answer without a result or a status of 500 leaves the change refused,
        // a transport failure leaves it lost, and a result of 1 leaves nothing unheld.
        EXPECT_EQ(ChangeLedger::unheld(), c.unheld);
    }
}

}  // namespace
}  // namespace tracker
