/*
 * Tests every way out of TrackingVC: when the command screen opens or is refused, and the wake-up
 * text and dial prompts. It also covers the replay chooser, the information and transfer screens,
 * and the drop-down menu's buttons. The fixture installs a recording phone service and clears
 * toasts, then puts a standin back on teardown so later tests do not reach this recorder. openWith
 * gives the screen a full car record and answers the road-state request first, so later SOAP
 * requests can be counted on their own. The last two tests race an edit on a child screen against
 * a live answer sent before it, in both orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrackingVCFixture.h"
#include "commands/OrderVC.h"
#include "devices/DeviceMessageViewController.h"
#include "devices/DeviceMoveVC.h"
#include "devices/EditMessageViewController.h"
#include "platform/kits/PhoneServicesRecorder.h"
#include "platform/kits/PhoneServicesStandin.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "replay/GT03DHistoryMapVC.h"
#include "replay/HistoryVC.h"

namespace tracker::testing_tracking {
namespace {

// Wraps result in a 200 SOAP envelope as <method>Result inside <method>Response; for example,
// soap("wlxmsend", "0") yields <wlxmsendResult>0</wlxmsendResult>.
support::Answer soap(const std::string& method, const std::string& result) {
    return {200, "text/xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                method + "Response xmlns=\"http://tempuri.org/\"><" + method + "Result>" + result + "</" + method +
                "Result></" + method + "Response></soap:Body></soap:Envelope>"};
}

class TrackingVCWaysOutTest : public TrackingVCFixture {
protected:
    TrackingVCWaysOutTest() {
        // The recorder captures dial requests so tests can read them back through asked(), and
        // clearing toasts stops a toast left by another test from being read.
        platform::kits::installPhoneServices(phoneServices);
        platform::ui::Toast::clear();
    }
    ~TrackingVCWaysOutTest() override {
        platform::kits::installPhoneServices(std::make_shared<platform::kits::PhoneServicesStandin>());
        platform::ui::Toast::clear();
    }
    // Serial, position and name stay fixed, so the cases vary only the state, the model and the
    // SIM.
    void openWith(const std::string& carstate, const std::string& model, const std::string& sim) {
        open(carOf({{Car::sn, kCarSn}, {Car::latitude, "22.5"}, {Car::longitude, "113.9"}, {Car::carstate, carstate},
                    {Car::model, model}, {Car::sim, sim}, {Car::tName, "粤B1"}}));
        // The road-state request is out of the way of the wake-up's.
        ASSERT_TRUE(http->answerPending(kSoapHost, {200, "text/xml", "<soap:Envelope/>"}));
        loop->runUntilIdle();
    }
    std::shared_ptr<platform::ui::ViewController> top() const { return nav->topViewController(); }
    // Returns the first visible alert with this tag, or nullptr if none is shown.
    static std::shared_ptr<platform::ui::AlertView> alertTagged(int tag) {
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) {
            if (alert->tag() == tag) return alert;
        }
        return nullptr;
    }
    // An empty string stands for no toast at all.
    static std::string toast() {
        auto shown = platform::ui::Toast::current();
        return shown ? shown->text() : std::string();
    }

    std::shared_ptr<platform::kits::PhoneServicesRecorder> phoneServices =
        std::make_shared<platform::kits::PhoneServicesRecorder>();
    platform::ui::UiDriver driver;
};

TEST_F(TrackingVCWaysOutTest, TheCommandScreenOpensOrIsRefusedByRoleStateModelAndSim) {
    struct Case {
        const char* rid;
        const char* carstate;
        const char* model;
        const char* sim;
        // The outcome decides which check runs: "order" expects OrderVC on top, "333" or "444"
        // expect an alert with that tag, and anything else is the expected toast text.
        const char* outcome;  // "order", a toast, or the tag of the prompt
    };
    // RID "9" is refused with a toast. ZA03D is refused when "离线" but opens when "离线休眠". A
    // sleeping GT02D with SIM "1064000000000" gets the 333 alert, while any other SIM, even an
    // empty or two-digit one, gets 444.
    const std::vector<Case> cases{
        {"9", "行驶", "GT06", "", "体验账户不能设置命令"},
        {"1", "行驶", "GT06", "", "order"},
        {"1", "离线", "ZO02D", "", "order"},
        {"1", "离线", "ZA03D", "", "离线状态下不能进行命令设置,请唤醒设备后重试"},
        {"1", "离线休眠", "ZA03D", "", "order"},
        {"1", "休眠", "GT02D", "1064000000000", "333"},
        {"1", "休眠", "GT02D", "13800138000", "444"},
        {"1", "休眠", "GT02D", "", "444"},
        {"1", "休眠", "GT02D", "10", "444"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rid) + " " + c.carstate + " " + c.model + " " + c.sim);
        prefs->set("RID", c.rid);
        // Each case gets a fresh screen, an empty stack and no leftover toasts or alerts, so one
        // case's outcome cannot satisfy the next.
        tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
        tracking->setWxbd("1");
        nav->popToRootViewControllerAnimated(false);
        platform::ui::Toast::clear();
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->dismiss();
        openWith(c.carstate, c.model, c.sim);

        tracking->intentToOrder();
        const std::string outcome(c.outcome);
        auto order = std::dynamic_pointer_cast<OrderVC>(top());
        EXPECT_EQ(order != nullptr, outcome == "order");
        if (order) {
            EXPECT_EQ(order->car(), tracking->car());
            EXPECT_EQ(order->wxbd(), "1");
        } else if (outcome == "333" || outcome == "444") {
            EXPECT_TRUE(alertTagged(std::stoi(outcome)));
            // hxxmAlert is set only in the 333 case.
            EXPECT_EQ(tracking->hxxmAlert() != nullptr, outcome == "333");
        } else {
            EXPECT_EQ(toast(), outcome);
        }
    }
}

TEST_F(TrackingVCWaysOutTest, TheWakePromptSendsOneWakeUpTextAtATime) {
    openWith("休眠", "GT02D", "1064000000000");
    tracking->intentToOrder();
    ASSERT_TRUE(alertTagged(TrackingVC::kWakePromptTag)->pressButton("确定"));
    const auto sent = http->requestsTo(kSoapHost);
    // Two SOAP requests in total: the road-state one answered in openWith, plus the wake text
    // addressed to the device's SIM with a jm built from that SIM.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].body.find("<wlxmsend xmlns=\"http://tempuri.org/\"><Mobile>1064000000000</Mobile><Content>【QZT】SLEEP,0#"
                                "</Content><jm>" +
                                GpsApiClient::jmWithFields({"1064000000000"}) + "</jm></wlxmsend>"),
              std::string::npos)
        << sent[1].body;
    EXPECT_TRUE(alertTagged(TrackingVC::kWakeSubmittedTag));

    // Pressed again before the answer: nothing more goes out.
    alertTagged(TrackingVC::kWakeSubmittedTag)->pressButton("OK");
    tracking->intentToOrder();
    ASSERT_TRUE(alertTagged(TrackingVC::kWakePromptTag)->pressButton("确定"));
    EXPECT_EQ(http->requestsTo(kSoapHost).size(), 2u);

    // "取消" does nothing more.
    tracking->intentToOrder();
    ASSERT_TRUE(alertTagged(TrackingVC::kWakePromptTag)->pressButton("取消"));
    EXPECT_EQ(http->requestsTo(kSoapHost).size(), 2u);
}

TEST_F(TrackingVCWaysOutTest, TheWakeUpAnswerIsToldInABanner) {
    struct Case {
        support::Answer answer;
        const char* banner;
    };
    const std::vector<Case> cases{
        {soap("wlxmsend", "0"), "唤醒命令已下发，请稍等几分钟！"},
        {soap("wlxmsend", "1"), "唤醒命令下发失败,请稍后重试"},
        {{500, "text/xml", "<fault/>"}, "加载失败，网络通讯异常"},
        {support::Answer::failing(platform::net::FailureKind::ConnectFailed), "加载失败，网络通讯异常"},
    };
    // One screen serves every case; each answer is delivered before the next confirm, and OK
    // dismisses the submitted alert before the next round.
    openWith("休眠", "GT02D", "1064000000000");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        tracking->intentToOrder();
        ASSERT_TRUE(alertTagged(TrackingVC::kWakePromptTag)->pressButton("确定"));
        ASSERT_TRUE(http->answerPending(kSoapHost, c.answer));
        loop->runUntilIdle();
        EXPECT_EQ(bannerText(), c.banner);
        alertTagged(TrackingVC::kWakeSubmittedTag)->pressButton("OK");
    }
}

TEST_F(TrackingVCWaysOutTest, TheDialPromptCallsTheDeviceSim) {
    openWith("休眠", "GT02D", "13800138000");
    tracking->intentToOrder();
    ASSERT_TRUE(alertTagged(TrackingVC::kDialPromptTag)->pressButton("取消"));
    EXPECT_TRUE(phoneServices->asked().empty());
    tracking->intentToOrder();
    ASSERT_TRUE(alertTagged(TrackingVC::kDialPromptTag)->pressButton("拨号"));
    // The call request reaches the phone service only after a loop turn, and it names the device's
    // SIM.
    loop->runUntilIdle();
    EXPECT_EQ(phoneServices->asked(), (std::vector<std::string>{"call 13800138000"}));
}

TEST_F(TrackingVCWaysOutTest, TheReplayChooserOpensTheReplayByModel) {
    struct Case {
        const char* model;
        const char* row;
        int tag;
        bool sleepReplay;
    };
    // Rows carry tags 101 to 104, and the pushed screen's title equals the row text. sleepReplay
    // rows expect GT03DHistoryMapVC, and the others expect HistoryVC holding the car.
    for (const Case& c : {Case{"DU03RE", "昨天回放", 102, true}, Case{"ZE03Dudiz", "前天回放", 103, true},
                          Case{"ET100", "昨天回放", 102, false},
                          Case{"GT06", "今日回放", 101, false}, Case{"VE03V+", "自定义回放", 104, true}}) {
        SCOPED_TRACE(std::string(c.model) + " " + c.row);
        tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
        nav->popToRootViewControllerAnimated(false);
        openWith("行驶", c.model, "");
        tracking->intentToHistory();
        auto dialog = tracking->alertViewPlay();
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->buttonTitles(), (std::vector<std::string>{"取  消"}));
        auto row = std::dynamic_pointer_cast<platform::ui::Button>(dialog->containerView()->viewWithTag(c.tag));
        ASSERT_TRUE(row);
        row->sendActions(platform::ui::ControlEvent::TouchUpInside);
        // Picking a row closes the chooser as well as pushing the replay.
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_NE(top(), tracking);
        EXPECT_EQ(top()->title(), c.row);
        if (c.sleepReplay) {
            ASSERT_TRUE(std::dynamic_pointer_cast<GT03DHistoryMapVC>(top()));
        } else {
            auto history = std::dynamic_pointer_cast<HistoryVC>(top());
            ASSERT_TRUE(history);
            EXPECT_EQ(history->car()->get(Car::tName), "粤B1");
        }
    }
    // "取  消" closes the chooser and opens nothing.
    tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
    nav->popToRootViewControllerAnimated(false);
    openWith("行驶", "GT06", "");
    tracking->intentToHistory();
    ASSERT_TRUE(tracking->alertViewPlay()->pressButton("取  消"));
    EXPECT_FALSE(tracking->alertViewPlay()->isVisible());
    EXPECT_EQ(top(), tracking);
}

TEST_F(TrackingVCWaysOutTest, InformationAndTransferGetTheDevice) {
    // RID "9" blocks commands but not information, and the preset SIM preference shows that
    // opening information clears it.
    prefs->set("RID", "9");
    prefs->set("SIM", "13800138000");
    openWith("行驶", "GT06", "");
    tracking->intentToMessage();
    auto message = std::dynamic_pointer_cast<DeviceMessageViewController>(top());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->car(), tracking->car());
    // Opened from the live map: the saved number of an earlier edit is dropped.
    EXPECT_FALSE(prefs->get("SIM"));
    nav->popViewControllerAnimated(false);
    tracking->intentToMove();
    auto move = std::dynamic_pointer_cast<DeviceMoveVC>(top());
    ASSERT_TRUE(move);
    EXPECT_EQ(move->car(), tracking->car());
}

TEST_F(TrackingVCWaysOutTest, TheDropDownListIsRebuiltAndStaysCollapsedAndItsButtonsOpenTheScreens) {
    // Information and transfer are opened first, so the list below has been rebuilt several times
    // before it is checked.
    openWith("行驶", "GT06", "");
    tracking->intentToMove();
    nav->popViewControllerAnimated(false);
    tracking->intentToMessage();
    nav->popViewControllerAnimated(false);
    const auto& list = tracking->menuView2();
    EXPECT_FALSE(list->superview());
    // Collapsed to zero size at x 310 and detached from any superview.
    EXPECT_EQ(list->frame(), (platform::ui::Rect{310, 0, 0, 0}));
    ASSERT_EQ(list->subviews().size(), 3u) << "one image and two buttons, however often it was built";
    EXPECT_TRUE(list->viewWithTag(1));

    // Pops whatever the button pushed, so the tracking screen is on top again for the next press.
    const auto press = [&](int tag) {
        tracking->menuBtnClickd(tag);
        auto opened = top();
        nav->popViewControllerAnimated(false);
        return opened;
    };
    // Tag 1 opens transfer, 3 commands, 5 information, 4 the replay chooser, and 2 leaves the
    // tracking screen on top.
    EXPECT_TRUE(std::dynamic_pointer_cast<DeviceMoveVC>(press(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderVC>(press(3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<DeviceMessageViewController>(press(5)));
    tracking->menuBtnClickd(4);
    EXPECT_TRUE(tracking->alertViewPlay()->isVisible());
    tracking->alertViewPlay()->close();
    tracking->menuBtnClickd(2);
    EXPECT_EQ(top(), tracking);
}

// An IoT card's number replaced on the information screen opened from the map: the map no longer
// offers the wake-up text to the old card but the call to the new number, also where the live
// answer asked before the save comes after its acceptance.
TEST_F(TrackingVCWaysOutTest, ANumberSavedMeanwhileIsTheOneTheSleepingDeviceIsReachedByInEitherOrder) {
    // This live answer still names the old IoT SIM, a sleeping state and GT02D, so applying it
    // carelessly would bring back the wake-up prompt.
    const auto oldLive =
        gps("1", liveItem("22.5", "113.9", "<sim>1064000000001</sim><carstate>休眠</carstate><model>GT02D</model>"));
    for (const bool liveFirst : {false, true}) {
        SCOPED_TRACE(liveFirst ? "the live answer first" : "the save first");
        tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
        nav->popToRootViewControllerAnimated(false);
        // The former screen's reads end here, so that each answer below reaches this screen.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->dismiss();
        phoneServices->clear();
        openWith("休眠", "GT02D", "1064000000001");
        tracking->intentToMessage();
        auto message = std::dynamic_pointer_cast<DeviceMessageViewController>(top());
        ASSERT_TRUE(message);
        message->editDeviceMessage();
        auto edit = std::dynamic_pointer_cast<EditMessageViewController>(top());
        ASSERT_TRUE(edit);
        std::shared_ptr<platform::ui::TextField> number;
        // The number field is the TextField inside row 1 of section 0 of the edit table.
        for (const auto& view : edit->tablev_detail()->cellForRowAtIndexPath({0, 1})->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) number = found;
        }
        ASSERT_TRUE(driver.typeText(number, "13900000002"));
        ASSERT_TRUE(driver.tapText("保存"));
        ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().back()->pressButton("确定"));
        loop->runUntilIdle();
        // liveFirst answers selTerGZ before upTerInfo; otherwise the save's acceptance comes
        // first.
        for (const char* answered : {liveFirst ? "selTerGZ" : "upTerInfo", liveFirst ? "upTerInfo" : "selTerGZ"}) {
            ASSERT_TRUE(http->answerPending(answered, std::string(answered) == "selTerGZ" ? oldLive : gps("1")));
            loop->runUntilIdle();
        }
        ASSERT_EQ(top(), message);
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();

        tracking->intentToOrder();
        // Whichever answer came last, the sleeping device must be reached by dialling the saved
        // number, not by a wake text to the old card.
        EXPECT_FALSE(alertTagged(TrackingVC::kWakePromptTag));
        auto dial = alertTagged(TrackingVC::kDialPromptTag);
        ASSERT_TRUE(dial);
        ASSERT_TRUE(dial->pressButton("拨号"));
        loop->runUntilIdle();
        EXPECT_EQ(phoneServices->asked(), (std::vector<std::string>{"call 13900000002"}));
    }
}

// The device moved to a sub-account from the map: the command screen opened afterwards holds the
// new owner, also where the live answer asked before the transfer comes after its acceptance.
TEST_F(TrackingVCWaysOutTest, ADeviceMovedMeanwhileReachesTheCommandScreenWithItsNewOwnerInEitherOrder) {
    // The stale answer names owner 1001 under "demo", while the child list offers demo 1001 and
    // fleet 1004.
    const auto oldLive = gps("1", liveItem("22.5", "113.9", "<vip_id>1001</vip_id><parent>demo</parent>"));
    prefs->set("UserID", "1001");
    for (const bool liveFirst : {false, true}) {
        SCOPED_TRACE(liveFirst ? "the live answer first" : "the transfer first");
        tracking = std::make_shared<TrackingVC>("v1", kGivenSn);
        nav->popToRootViewControllerAnimated(false);
        // The former screen's reads end here, so that each answer below reaches this screen.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        openWith("行驶", "GT06", "13800000000");
        tracking->intentToMove();
        auto move = std::dynamic_pointer_cast<DeviceMoveVC>(top());
        ASSERT_TRUE(move);
        ASSERT_TRUE(http->answerPending(kSoapHost, soap("selChildVip", "<viplist><vip><vname>demo</vname><vid>1001</vid>"
                                                                       "</vip><vip><vname>fleet</vname><vid>1004</vid>"
                                                                       "</vip></viplist>")));
        loop->runUntilIdle();
        // pickerShow and then getMoveDevice send the transfer, which the following answers accept
        // as 1004 under "fleet".
        move->pickerShow();
        move->getMoveDevice();
        // Delivers the stale live answer and the transfer acceptance in the order liveFirst picks.
        for (const bool live : {liveFirst, !liveFirst}) {
            ASSERT_TRUE(live ? http->answerPending("selTerGZ", oldLive)
                             : http->answerPending(kSoapHost, soap("upTerChange", "1")));
            loop->runUntilIdle();
        }
        ASSERT_EQ(top(), tracking);

        tracking->intentToOrder();
        auto order = std::dynamic_pointer_cast<OrderVC>(top());
        ASSERT_TRUE(order);
        // The command screen must hold the new owner 1004 and fleet even when the stale answer
        // naming 1001 arrives last.
        EXPECT_EQ(order->car()->get(Car::vip_id), "1004");
        EXPECT_EQ(order->car()->get(Car::parent), "fleet");
    }
}

}  // namespace
}  // namespace tracker::testing_tracking
