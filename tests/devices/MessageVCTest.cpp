#include "devices/MessageVC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "DeviceScreenFixture.h"
#include "devices/DeviceMessageViewController.h"
#include "devices/DeviceMoveVC.h"
#include "devices/EditMessageViewController.h"
#include "devices/SMSRechargeVC.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "service/soap/ASIServiceArgs.h"
#include "util/XRControl.h"

namespace tracker {
namespace {

std::string terminal(const std::string& sim, const std::string& extra = "") {
    return "<TerminalList><Terminal><t_id>7</t_id><tName>小车</tName><sn>868120001</sn><sim>" + sim +
           "</sim><model>DU03RE</model><versions>2.1</versions><simmsg>25</simmsg><monthMS>2016/5/20</monthMS>"
           "<endtime>2029/12/31 00:00:00</endtime><parent>demo</parent><simpwd>1234</simpwd>" +
           extra + "</Terminal></TerminalList>";
}

class MessageVCTest : public DeviceScreenFixture {
protected:
    std::shared_ptr<Car> record(const std::string& sim) {
        return carWith({{Car::t_id, "7"}, {Car::tName, "小车"}, {Car::sn, "868120001"}, {Car::sim, sim},
                        {Car::model, "DU03RE"}, {Car::endtime, "2029/12/31 00:00:00"}});
    }
    std::shared_ptr<MessageVC> openTab(const std::string& sim) {
        auto screen = std::make_shared<MessageVC>();
        screen->setCar(record(sim));
        return open(screen);
    }
    std::shared_ptr<DeviceMessageViewController> openPushed(const std::string& sim) {
        auto screen = std::make_shared<DeviceMessageViewController>();
        screen->setCar(record(sim));
        screen->setFlag(1);
        return open(screen);
    }
    static std::vector<std::string> barTitles(platform::ui::ViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& item : screen.navigationItem().rightBarButtonItems()) titles.push_back(item->title());
        return titles;
    }
    std::shared_ptr<platform::ui::TableViewCell> cell(MessageVC& screen, int row) {
        return screen.messageTView()->cellForRowAtIndexPath({0, row});
    }
    static std::shared_ptr<platform::ui::TextField> editField(EditMessageViewController& edit, int row) {
        auto cell = edit.tablev_detail()->cellForRowAtIndexPath({0, row});
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) return found;
        }
        return nullptr;
    }
};

TEST_F(MessageVCTest, TheTabAsksTwiceAndAnAnswerRebuildsTitlesAndValuesTogether) {
    auto screen = openTab("13800000000");
    // Loading and appearing each ask; the overlay covers the screen meanwhile.
    ASSERT_EQ(sentMethods(), (std::vector<std::string>{"getTerminalBySnB", "getTerminalBySnB"}));
    EXPECT_NE(http->lastRequest().body.find(ASIServiceArgs::paramsFormatString(
                  SoapParams{{"sn", "868120001"}, {"jm", jm("868120001")}})),
              std::string::npos)
        << http->lastRequest().body;
    EXPECT_TRUE(platform::ui::GifHud::current());
    ASSERT_EQ(screen->namelist().size(), 9u);
    EXPECT_EQ(screen->contentlist()[1], "DU03RE");
    EXPECT_EQ(screen->contentlist()[4], "");

    // The older read is overtaken by the newer one: its answer is dropped and the overlay stays.
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13900000000"))));
    EXPECT_TRUE(platform::ui::GifHud::current());
    EXPECT_EQ(screen->contentlist()[4], "");
    // The service reports an IoT card meanwhile: both lists follow it.
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("10648000001"))));
    EXPECT_FALSE(platform::ui::GifHud::current());
    ASSERT_EQ(screen->namelist().size(), 10u);
    ASSERT_EQ(screen->contentlist().size(), 10u);
    EXPECT_EQ(screen->namelist()[5], "短信剩余数：");
    EXPECT_EQ(screen->contentlist()[1], "VE03V+6800(2.1)");
    EXPECT_EQ(screen->contentlist()[5], "25条");
    EXPECT_EQ(screen->contentlist()[6], "2017/5/20");
    EXPECT_EQ(screen->contentlist()[8], "2029/12/31");
    EXPECT_TRUE(cell(*screen, 5)->viewWithTag(MessageVC::kRechargeTag));
    EXPECT_EQ(cell(*screen, 3)->accessoryType(), platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(screen->car()->get(Car::sim), "10648000001");
}

TEST_F(MessageVCTest, AFailedOrEmptyAnswerKeepsTheRowsAndTellsTheTwinsText) {
    struct Case {
        const char* what;
        support::Answer answer;
    };
    const std::vector<Case> cases = {
        {"transport", failing()},
        {"status 500", {500, "text/xml", soapAnswer("getTerminalBySnB", terminal("138"))}},
        {"no record", soap("getTerminalBySnB", "<TerminalList></TerminalList>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nav->popToRootViewControllerAnimated(false);
        auto tab = openTab("13800000000");
        auto car = tab->car();
        // The older of the tab's two reads is overtaken: its failure tells nothing.
        ASSERT_TRUE(answer(c.answer));
        EXPECT_NE(bannerText(), "加载失败,网络通讯异常");
        EXPECT_TRUE(platform::ui::GifHud::current());
        ASSERT_TRUE(answer(c.answer));
        EXPECT_EQ(bannerText(), "加载失败,网络通讯异常");
        EXPECT_EQ(tab->car(), car);
        EXPECT_EQ(tab->contentlist()[1], "DU03RE");
        EXPECT_FALSE(platform::ui::GifHud::current());

        nav->popToRootViewControllerAnimated(false);
        auto pushed = openPushed("13800000000");
        ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13800000000"))));
        nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        nav->popViewControllerAnimated(false);
        loop->runUntilIdle();
        ASSERT_TRUE(answer(c.answer));
        EXPECT_EQ(bannerText(), "加载失败，网络通讯异常");
        EXPECT_EQ(barTitles(*pushed), (std::vector<std::string>{"编辑", "拨打"}));
    }
}

TEST_F(MessageVCTest, AnOlderReadAnsweringAfterTheNewerOneIsDropped) {
    using std::chrono::seconds;
    http->respondTo("/soap", {200, "text/xml", soapAnswer("getTerminalBySnB", terminal("13900000000")), {}, seconds(2)});
    http->respondTo("/soap", {200, "text/xml", soapAnswer("getTerminalBySnB", terminal("10648000001")), {}, seconds(1)});
    auto screen = openTab("13800000000");
    loop->advance(seconds(1));
    EXPECT_EQ(screen->contentlist()[4], "10648000001");
    EXPECT_FALSE(platform::ui::GifHud::current());
    loop->advance(seconds(1));
    EXPECT_EQ(screen->contentlist()[4], "10648000001");
    EXPECT_EQ(screen->car()->get(Car::sim), "10648000001");
}

TEST_F(MessageVCTest, ThePushedScreenGoesByTheSavedNumberAndReplacesItsTable) {
    prefs->set("SIM", "10640000000");
    prefs->set("PayTime", "x");
    auto screen = openPushed("13800000000");
    // Opened from the tracking screen: the saved keys are forgotten first.
    EXPECT_FALSE(prefs->get("SIM"));
    EXPECT_FALSE(prefs->get("PayTime"));
    EXPECT_EQ(screen->flag(), -1);
    EXPECT_TRUE(barTitles(*screen).empty());
    EXPECT_EQ(sentMethods().size(), 1u);
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13800000000"))));
    EXPECT_EQ(barTitles(*screen), (std::vector<std::string>{"编辑", "拨打"}));
    EXPECT_EQ(screen->namelist().size(), 10u);
    EXPECT_EQ(screen->contentlist()[1], "VE03V+6800(v2.1)");

    // The edit screen saved an IoT number: the next appearance goes by it.
    prefs->set("SIM", "10640000000");
    auto firstTable = screen->messageTView();
    nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_EQ(screen->sim(), "10640000000");
    EXPECT_EQ(firstTable->superview(), nullptr);
    EXPECT_EQ(screen->namelist()[4], "物联卡号码：");
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13800000000"))));
    EXPECT_EQ(barTitles(*screen), (std::vector<std::string>{"编辑"}));
    EXPECT_EQ(screen->contentlist()[4], "13800000000");
}

TEST_F(MessageVCTest, RechargeNeedsThePermissionOnThePushedScreen) {
    struct Case {
        std::optional<std::string> rid, permision;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"2", "1", false}, {"2", std::nullopt, false}, {"2", "2", true}, {"2", "3", true},
        {"1", "0", true},  {std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rid.value_or("none") + "/" + c.permision.value_or("none"));
        nav->popToRootViewControllerAnimated(false);
        prefs->remove("RID");
        prefs->remove("Permision");
        if (c.rid) prefs->set("RID", *c.rid);
        if (c.permision) prefs->set("Permision", *c.permision);
        auto screen = openPushed("10648000001");
        ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("10648000001"))));
        EXPECT_EQ(cell(*screen, 5)->viewWithTag(MessageVC::kRechargeTag) != nullptr, c.offered);
        ASSERT_TRUE(driver.selectRow({0, 5}, screen->messageTView()));
        auto recharge = std::dynamic_pointer_cast<SMSRechargeVC>(nav->topViewController());
        EXPECT_EQ(recharge != nullptr, c.offered);
        if (recharge) {
            EXPECT_EQ(recharge->rechargeType(), "SMS");
            EXPECT_EQ(recharge->deviceName(), "小车");
            EXPECT_EQ(recharge->expirationTime(), "");
            EXPECT_EQ(recharge->deviceSN(), "868120001");
            EXPECT_EQ(recharge->sim(), "10648000001");
            EXPECT_EQ(recharge->nowTime(), std::nullopt);
            EXPECT_EQ(recharge->tid(), "7");
        }
    }
}

TEST_F(MessageVCTest, SheetsCopyAndCallAndTheDemoAccountIsRefused) {
    auto screen = openPushed("13800000000");
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13800000000"))));
    ASSERT_TRUE(driver.selectRow({0, 4}, screen->messageTView()));
    auto sheets = platform::ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitles(), (std::vector<std::string>{"复制IMEI", "拨打：13800000000", "取消"}));
    ASSERT_TRUE(sheets[0]->pressButton("复制IMEI"));
    EXPECT_EQ(bannerText(), "复制成功");
    ASSERT_TRUE(driver.selectRow({0, 3}, screen->messageTView()));
    ASSERT_TRUE(platform::ui::ActionSheet::visibleSheets()[0]->pressButton("拨打：13800000000"));
    EXPECT_EQ(phone->asked(), (std::vector<std::string>{"copy 868120001", "call 13800000000"}));
    ASSERT_TRUE(driver.selectRow({0, 5}, screen->messageTView()));
    EXPECT_TRUE(platform::ui::ActionSheet::visibleSheets().empty());

    ASSERT_TRUE(driver.tapText("编辑"));
    auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->car(), screen->car());
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13800000000"))));

    prefs->set("RID", "9");
    phone->clear();
    ASSERT_TRUE(driver.tapText("编辑"));
    EXPECT_EQ(bannerText(), "体验账户不能编辑设备");
    ASSERT_TRUE(driver.tapText("拨打"));
    EXPECT_EQ(bannerText(), "体验账户不能拨打设备电话");
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_TRUE(phone->asked().empty());
}

TEST_F(MessageVCTest, AnIotCardOffersOnlyTheCopyAndNoNumberIsNotDialled) {
    auto iot = openTab("10648000001");
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("10648000001"))));
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("10648000001"))));
    ASSERT_TRUE(driver.selectRow({0, 3}, iot->messageTView()));
    EXPECT_EQ(platform::ui::ActionSheet::visibleSheets()[0]->buttonTitles(),
              (std::vector<std::string>{"复制IMEI", "取消"}));
    platform::ui::ActionSheet::visibleSheets()[0]->pressButton("取消");

    nav->popToRootViewControllerAnimated(false);
    auto none = openPushed("");
    ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal(""))));
    EXPECT_EQ(barTitles(*none), (std::vector<std::string>{"编辑"}));
    ASSERT_TRUE(driver.selectRow({0, 4}, none->messageTView()));
    ASSERT_TRUE(platform::ui::ActionSheet::visibleSheets()[0]->pressButton("拨打："));
    EXPECT_TRUE(phone->asked().empty());
}

// The device moved to a sub-account from the container while its device tab is loaded: the tab's
// managing account row shows the receiving account, whether the tab's reads of its opening answer
// before the transfer or after it.
TEST_F(MessageVCTest, AnAcceptedTransferShowsTheNewManagingAccountInEitherOrder) {
    prefs->set("UserID", "1001");
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "the read answers first" : "the transfer answers first");
        nav->popToRootViewControllerAnimated(false);
        loop->runUntilIdle();
        auto containerCar = record("13800000000");
        auto screen = std::make_shared<MessageVC>();
        screen->setCar(containerCar);
        open(screen);
        auto move = std::make_shared<DeviceMoveVC>();
        move->setCar(containerCar);
        open(move);
        ASSERT_TRUE(http->answerNewest("/soap", soap("selChildVip", "<viplist><vip><vname>demo</vname><vid>1001</vid>"
                                                                    "</vip><vip><vname>fleet</vname><vid>1004</vid>"
                                                                    "</vip></viplist>")));
        loop->runUntilIdle();
        move->pickerShow();
        move->getMoveDevice();
        // Both reads of the opening, the loading's and the appearing's.
        const auto answerReads = [&] {
            for (int read = 0; read < 2; ++read) {
                ASSERT_TRUE(http->answerPending("/soap", soap("getTerminalBySnB", terminal("13800000000"))));
                loop->runUntilIdle();
            }
        };
        if (readFirst) answerReads();
        ASSERT_TRUE(http->answerNewest("/soap", soap("upTerChange", "1")));
        loop->runUntilIdle();
        if (!readFirst) answerReads();
        ASSERT_EQ(nav->topViewController(), screen);
        EXPECT_EQ(screen->contentlist()[2], "fleet");
        EXPECT_EQ(screen->car()->get(Car::vip_id), "1004");
    }
}

// Edited while the device screen's own read is out (the user went back before the save answered):
// the accepted name, number and remark are what the screen shows and dials, whichever of the two
// answers comes first; reads asked later show the service's record again.
TEST_F(MessageVCTest, AnAcceptedEditStaysOverAReadAskedBeforeItInEitherOrder) {
    const std::string before = terminal("13800000000", "<chepai>旧备注</chepai>");
    for (const bool pushed : {false, true}) {
        for (const bool readFirst : {true, false}) {
            SCOPED_TRACE(std::string(pushed ? "pushed screen, " : "tab, ") +
                         (readFirst ? "the read answers first" : "the save answers first"));
            nav->popToRootViewControllerAnimated(false);
            loop->runUntilIdle();
            phone->clear();
            // The container's record: the tab reads it, and the container's "编辑" edits it.
            auto containerCar = record("13800000000");
            std::shared_ptr<MessageVC> screen;
            if (pushed) {
                auto information = std::make_shared<DeviceMessageViewController>();
                information->setFlag(1);
                screen = information;
            } else {
                screen = std::make_shared<MessageVC>();
            }
            screen->setCar(containerCar);
            open(screen);
            while (answer(soap("getTerminalBySnB", before))) {
            }
            if (pushed) {
                ASSERT_TRUE(driver.tapText("编辑"));
            } else {
                nav->pushViewController(std::make_shared<EditMessageViewController>(containerCar), false);
            }
            loop->runUntilIdle();
            auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
            ASSERT_TRUE(edit);
            for (const auto& [row, text] : {std::pair{0, "新车"}, {1, "13900000000"}, {2, "新备注"}}) {
                ASSERT_TRUE(driver.typeText(editField(*edit, row), text));
            }
            ASSERT_TRUE(driver.tapText("保存"));
            ASSERT_TRUE(platform::ui::AlertView::visibleAlerts().back()->pressButton("确定"));
            loop->runUntilIdle();
            ASSERT_TRUE(answer(soap("upChange", "")));
            nav->popViewControllerAnimated(false);
            loop->runUntilIdle();

            const auto answerRead = [&] {
                ASSERT_TRUE(http->answerPending("/soap", soap("getTerminalBySnB", before)));
                loop->runUntilIdle();
            };
            const auto acceptSave = [&] {
                ASSERT_TRUE(http->answerPending("upTerInfo", gps("1")));
                loop->runUntilIdle();
            };
            if (readFirst) answerRead();
            acceptSave();
            if (!readFirst) answerRead();

            EXPECT_FALSE(platform::ui::GifHud::current());
            EXPECT_EQ(screen->contentlist()[0], "新车");
            EXPECT_EQ(screen->contentlist()[4], "13900000000");
            EXPECT_EQ(screen->contentlist()[8], "新备注");
            EXPECT_EQ(screen->car()->get(Car::sim), "13900000000");
            // The container's bar dials from its record.
            if (!pushed) {
                EXPECT_EQ(containerCar->get(Car::sim), "13900000000");
            }
            ASSERT_TRUE(driver.selectRow({0, 4}, screen->messageTView()));
            auto sheet = platform::ui::ActionSheet::visibleSheets().at(0);
            ASSERT_TRUE(sheet->pressButton(sheet->buttonTitles().at(1)));
            EXPECT_EQ(phone->asked(), (std::vector<std::string>{"call 13900000000"}));

            nav->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
            nav->popViewControllerAnimated(false);
            loop->runUntilIdle();
            ASSERT_TRUE(answer(soap("getTerminalBySnB", terminal("13700000000"))));
            EXPECT_EQ(screen->contentlist()[4], "13700000000");
            EXPECT_EQ(screen->contentlist()[8], "");
        }
    }
}

}  // namespace
}  // namespace tracker
