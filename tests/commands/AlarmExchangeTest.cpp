/*
 * Exercises AlarmExchange, which reads and saves a device's overspeed, geofence, area, contact and
 * vibration-channel alarm settings. It is driven both through a bare delegate and through the
 * command screen the fixture opens. Requests wait until a test answers or fails them by method
 * name, so each test chooses the order in which answers arrive. sent() counts the requests to a
 * method and query() shows what was sent. The values live in the exchange's settings() and in
 * SharedRecords: a rename confirmed or put back there decides what later saves send, and
 * ChangeLedger lists the saves still awaiting an answer.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrderVCFixture.h"
#include "commands/AlarmExchange.h"
#include "commands/Chaosucell.h"
#include "commands/SpeedCell.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiDriver.h"
#include "service/form/GpsApiClient.h"
#include "tracking/WeilanMapVC.h"
#include "service/ledger/ChangeLedger.h"
#include "shared/DeviceFence.h"
#include "shared/DeviceRecord.h"
#include "shared/SharedRecords.h"

namespace tracker::testing_commands {
namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// The plain device most cases open with; it offers no owner-number command.
const CarFields kPlain = {{Car::model, "GT02D"}, {Car::carstate, "静止"}};

// Wraps the pairs as child elements of one item, in the given order, e.g. {{"spe","80"}} gives
// "<item><spe>80</spe></item>".
std::string item(const Tags& tags) {
    std::string text = "<item>";
    for (const auto& [tag, value] : tags) text += "<" + tag + ">" + value + "</" + tag + ">";
    return text + "</item>";
}

// The command screen of a device with every command row built, so its switches exist.
class AlarmExchangeTest : public OrderVCFixture {
protected:
    // Closes dialogs and clears the toast a test left behind, so none outlives its screen.
    ~AlarmExchangeTest() override {
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        platform::ui::Toast::clear();
    }
    // Every device gets t_id 7 and the name car7, which the expected queries carry. Scrolling to
    // the last row of section 1 and laying out builds every row, so the three switches exist
    // before any test touches them.
    void openDevice(CarFields fields) {
        fields.emplace_back(Car::t_id, "7");
        fields.emplace_back(Car::tName, "car7");
        open(std::move(fields));
        const int last = static_cast<int>(screen->orderArr().size()) - 1;
        screen->tableView()->scrollToRowAtIndexPath({1, last});
        screen->tableView()->layoutIfNeeded();
        ASSERT_TRUE(screen->switchCS() && screen->switchWL() && screen->switchQY());
    }
    // The toast and banner are cleared before the screen is replaced, so each case reads only its
    // own messages.
    void reopen(CarFields fields) {
        platform::ui::Toast::clear();
        hideBanner();
        replaceScreen();
        openDevice(std::move(fields));
    }
    void fail(const std::string& method) {
        // Asserts that a request to the method is waiting, then fails it with a connect failure
        // and drains the loop.
        ASSERT_TRUE(http->answerPending("/" + method + "?",
                                        support::Answer::failing(platform::net::FailureKind::ConnectFailed)));
        loop->runUntilIdle();
    }
    static std::optional<std::string> toast() {
        auto current = platform::ui::Toast::current();
        return current ? std::optional(current->text()) : std::nullopt;
    }
    static void hideBanner() {
        if (auto banner = platform::ui::Banner::current()) banner->hide();
    }
    // jm signed over one field, as the expected queries need.
    static std::string jm(const std::string& subject) { return GpsApiClient::jmWithFields({subject}); }
    AlarmContact contact() { return screen->alarmExchange().settings().contact.value(); }
};

// A screen that only notes what the exchange asks of it.
class NotingScreen : public AlarmExchangeDelegate {
public:
    // Serves a device with kSn and t_id 7, its own switches and a record for kSn. The show calls
    // and a failed save are noted as text in shown, and the dialog hooks do nothing.
    const Car& alarmDevice() const override { return car; }
    SwitchRecord& alarmSwitches() override { return switches; }
    std::shared_ptr<DeviceRecord> alarmRecord() override { return record; }
    void showSpeed(const std::string& limit) override { shown.push_back("speed " + limit); }
    void showArea(const std::string& text) override { shown.push_back("area " + text); }
    void showChannels(const std::string& text) override { shown.push_back("channels " + text); }
    // Answers false, so no channel dialog ever counts as open.
    bool choosingChannels() const override { return false; }
    void openOverspeedDialog() override {}
    void openRegionPicker() override {}
    void openGeofenceEditor() override {}
    void saveFailed() override { shown.push_back("failed"); }

    Car car = carWith({{Car::sn, kSn}, {Car::t_id, "7"}});
    SwitchRecord switches;
    std::shared_ptr<DeviceRecord> record = std::make_shared<DeviceRecord>(kSn);
    std::vector<std::string> shown;
};

TEST_F(AlarmExchangeTest, AnswersReachTheSettingsOnlyWhileTheirScreenLives) {
    auto exchange = std::make_shared<AlarmExchange>();
    auto noting = std::make_shared<NotingScreen>();
    exchange->setDelegate(noting);
    // Three reads go out: selCS, selQY and selWL.
    exchange->judgePhoneNum();
    exchange->judgeqy();
    exchange->judgewl();
    ASSERT_TRUE(answer("selCS", "1", item({{"spe", "80"}, {"aco", "1"}})));
    ASSERT_TRUE(answer("selQY", "0"));
    // The speed and area reads reach the delegate as text. An area read of "0" shows an empty
    // area. The selWL read is still waiting here.
    EXPECT_EQ(noting->shown, (std::vector<std::string>{"speed 80", "area "}));
    EXPECT_TRUE(noting->switches.isOn(CommandSwitch::overspeed));

    // The screen goes while reads and a save are on their way.
    exchange->judgeqy();
    // An area is changed and its save sent before the delegate is dropped, so the read's answer
    // and both failures arrive with no screen.
    exchange->settings().area.change({"1", "A", "A"});
    exchange->loadDataWithIsqy();
    noting.reset();
    ASSERT_TRUE(answer("selQY", "1", item({{"platename", "北京|北京|朝阳"}, {"plateaco", "1"}, {"platetypes", "3"}})));
    fail("selWL");
    fail("upOrAddQY");
    // Neither the late area read nor the failures changed qyStr or raised a banner.
    EXPECT_EQ(exchange->settings().qyStr, "");
    EXPECT_EQ(bannerText(), std::nullopt);
    exchange->judgePhoneNum();
    // With the screen gone, judgePhoneNum sends nothing, so selCS still counts one.
    EXPECT_EQ(sent("selCS"), 1u) << "nothing goes out for a gone screen";
}

TEST_F(AlarmExchangeTest, ReadsAndSavesSendTheirParametersSigned) {
    openDevice(kPlain);
    // Reads are signed over sn alone; selCS, selWL and selQY also carry t_id.
    const std::string bySn = "jm=" + jm(kSn) + "&sn=" + std::string(kSn);
    EXPECT_EQ(query("selCheckedZD"), bySn);
    for (const char* read : {"selCS", "selWL", "selQY"}) EXPECT_EQ(query(read), bySn + "&t_id=7") << read;

    const std::string device = std::string("&sn=") + kSn + "&t_id=7&tname=car7&vip_id=1001";
    // The saves send what the records hold: here the alarms as read on.
    ASSERT_TRUE(answer("selCS", "1", item({{"spe", "80"}, {"aco", "1"}})));
    ASSERT_TRUE(answer("selWL", "1", item({{"aco", "1"}})));
    ASSERT_TRUE(answer("selQY", "1", item({{"platename", "A"}, {"plateaco", "1"}, {"platetypes", "1"}})));
    // Saves are signed over t_id and send their keys in alphabetical order, using what the reads
    // stored, e.g. spe=80 and aco=1 from the selCS read.
    screen->alarmExchange().loadDataWithIscs();
    EXPECT_EQ(query("upOrAddCS"),
              "aco=1&iscs=1&jm=" + jm("7") + "&sn=" + kSn + "&spe=80&t_id=7&tname=car7&vip_id=1001");
    screen->alarmExchange().loadDataWithIsqy();
    EXPECT_EQ(query("upOrAddQY"),
              "isqy=1&jm=" + jm("7") + "&plateaco=1&platename=A&platetypes=1" + device);
    screen->alarmExchange().judgeButton();
    // upBtnWL carries only aco, jm and t_id.
    EXPECT_EQ(query("upBtnWL"), "aco=1&jm=" + jm("7") + "&t_id=7");
    // An email of one space goes out empty.
    screen->alarmExchange().loadPhoneandemail("13912345678", " ");
    EXPECT_EQ(query("remindME"),
              "email=&isexist=1&jm=" + jm("7") + "&sn=" + kSn + "&t_id=7&tel=13912345678&tname=car7&vip_id=1001");
}

// The program's end waits for the settings' saves on their way, as for every other save.
TEST_F(AlarmExchangeTest, ASaveOnItsWayIsKnownToTheProgramsEndUntilItsAnswerComes) {
    // The descriptions of the ledger's pending changes, in the ledger's order.
    const auto unanswered = [] {
        std::vector<std::string> named;
        for (const auto& change : ChangeLedger::pending()) named.push_back(change.description);
        return named;
    };
    openDevice(kPlain);
    ASSERT_TRUE(answer("selCS", "1", item({{"spe", "80"}, {"aco", "1"}})));
    ASSERT_TRUE(answer("selQY", "1", item({{"platename", "A"}, {"plateaco", "1"}, {"platetypes", "1"}})));
    screen->alarmExchange().loadDataWithIscs();
    screen->alarmExchange().loadDataWithIsqy();
    // Each save is named by device and alarm while its answer is awaited.
    EXPECT_EQ(unanswered(), (std::vector<std::string>{"car7: overspeed alarm", "car7: area alarm"}));
    ASSERT_TRUE(answer("upOrAddCS", "1"));
    fail("upOrAddQY");
    // An accepted answer and a transport failure both clear their entry.
    EXPECT_EQ(unanswered(), std::vector<std::string>{});
}

// The device renamed on another screen, and the contact, the limit and the area saved while the
// rename is on its way: each waits for the rename's answer and names the device as the service
// holds it then, so no alarm record keeps a name the service refused.
TEST_F(AlarmExchangeTest, SavesMadeWhileARenameIsOutNameTheDeviceAsTheServiceHoldsIt) {
    const char* saves[] = {"remindME", "upOrAddCS", "upOrAddQY"};
    // Runs once with the rename confirmed and once with it put back, each time on a freshly opened
    // screen.
    for (const bool taken : {true, false}) {
        const std::string at = taken ? "rename taken" : "rename refused";
        reopen(kPlain);
        ASSERT_TRUE(answer("selCS", "1", item({{"spe", "80"}, {"aco", "1"}}))) << at;
        ASSERT_TRUE(answer("selQY", "1", item({{"platename", "A"}, {"plateaco", "1"}, {"platetypes", "1"}}))) << at;
        http->clearRequests();
        // Renames the shared record to car8 locally. The ticket taken next is what confirm or
        // putBack later settles.
        auto& info = SharedRecords::device(kSn)->info();
        DeviceFields renamed = info.value();
        renamed.over({{Car::tName, "car8"}});
        info.change(renamed);
        const RecordTicket renamedAt = recordTicket();
        screen->alarmExchange().loadPhoneandemail("13912345678", "");
        screen->alarmExchange().loadDataWithIscs();
        screen->alarmExchange().loadDataWithIsqy();
        // All three saves are held while the rename is unsettled.
        for (const char* save : saves) EXPECT_EQ(sent(save), 0u) << at << ": " << save << " waits for the rename";
        if (taken) {
            info.confirm(renamedAt, renamed);
        } else {
            info.putBack(renamedAt);
        }
        loop->runUntilIdle();
        for (const char* save : saves) {
            ASSERT_EQ(sent(save), 1u) << at << ": " << save;
            // Each save then names car8 if the rename was confirmed, or car7 if it was put back.
            EXPECT_NE(query(save).find(taken ? "&tname=car8&" : "&tname=car7&"), std::string::npos)
                << at << ": " << query(save);
        }
        // The program's end names them so too, though the screen showed the new name at the tap.
        const auto pending = ChangeLedger::pending();
        // One ledger entry per save, three in all.
        EXPECT_EQ(pending.size(), std::size(saves)) << at;
        for (const auto& change : pending) {
            EXPECT_TRUE(change.description.starts_with(taken ? "car8: " : "car7: ")) << at << ": " << change.description;
        }
        // Answering every save empties the ledger before the next pass.
        for (const char* save : saves) ASSERT_TRUE(answer(save, "1")) << at << ": " << save;
    }
}

TEST_F(AlarmExchangeTest, TheOverspeedReadByResult) {
    struct Case {
        std::string result, items;
        std::string label, phone, email;
        bool switchOn;
        bool stored;
    };
    // From the cases: a read of "1" takes the contact with a whitespace-only email read as empty,
    // and the switch follows aco. "0" shows "0km/h" with no contact and nothing held. The other
    // results leave the label empty and the switch off, but the record held.
    const std::vector<Case> cases = {
        {"1", item({{"tel", "13912345678"}, {"email", " \n"}, {"spe", "5"}, {"aco", "1"}}), "0km/h", "13912345678", "",
         true, true},
        {"1", item({{"tel", ""}, {"email", "a@b.cn"}, {"spe", "80"}, {"aco", "0"}}), "80km/h", "", "a@b.cn", false, true},
        {"0", "", "0km/h", "", "", false, false},
        {"500", item({{"spe", "90"}, {"aco", "1"}}), "", "", "", false, true},
        {"9", "", "", "", "", false, true},
    };
    for (const auto& c : cases) {
        reopen(kPlain);
        ASSERT_TRUE(answer("selCS", c.result, c.items));
        EXPECT_EQ(screen->speedLabel()->text(), c.label) << c.result;
        EXPECT_EQ(contact(), (AlarmContact{c.phone, c.email})) << c.result;
        EXPECT_EQ(screen->switchCS()->isOn(), c.switchOn) << c.result;
        EXPECT_EQ(screen->alarmExchange().settings().isia.held(), c.stored) << c.result;
    }
    // A read never switches the alarm off; a failed read changes nothing.
    screen->switchCS()->setOn(true);
    screen->alarmExchange().judgePhoneNum();
    ASSERT_TRUE(answer("selCS", "1", item({{"spe", "60"}, {"aco", "0"}})));
    EXPECT_TRUE(screen->switchCS()->isOn());
    screen->alarmExchange().judgePhoneNum();
    fail("selCS");
    // A failed read shows the network banner and keeps the label and held record from the read
    // before.
    EXPECT_EQ(bannerText(), "网络通讯异常");
    EXPECT_EQ(screen->speedLabel()->text(), "60km/h");
    EXPECT_EQ(screen->alarmExchange().settings().isia.held(), true);
}

TEST_F(AlarmExchangeTest, GeofenceAndAreaReadsKeepToTheirOwnFields) {
    openDevice(kPlain);
    ASSERT_TRUE(answer("selWL", "1",
                       item({{"t_id", "7"}, {"lat", "22.54"}, {"lon", "113.9"}, {"aco", "1"}, {"oldlat", "22.5"},
                             {"oldlon", "113.8"}, {"rad", "500"}, {"tel", "13800000001"}, {"email", ""}})));
    ASSERT_TRUE(answer("selQY", "1", item({{"platename", "北京|北京|朝阳"}, {"plateaco", "1"}, {"platetypes", "3"}})));
    EXPECT_EQ(screen->alarmExchange().settings().WLResultstr, "1");
    EXPECT_TRUE(screen->switchWL()->isOn());
    ASSERT_TRUE(screen->alarmExchange().settings().weilan);
    // The fence takes its latitude from oldlat, not lat: 22.5 rather than 22.54.
    EXPECT_EQ(screen->alarmExchange().settings().weilan->latitude, "22.5");
    EXPECT_EQ(screen->alarmExchange().settings().weilan->tel, "13800000001");
    EXPECT_TRUE(screen->switchQY()->isOn());
    // The area read "北京|北京|朝阳" is shown as "北京朝阳", while the area keeps the full name.
    EXPECT_EQ(screen->alarmExchange().settings().qyStr, "北京朝阳");
    EXPECT_EQ(screen->alarmExchange().settings().area.value().name, "北京|北京|朝阳");
    EXPECT_EQ(screen->alarmExchange().settings().isqy.held(), true);

    // An area read answering a fault is only logged: the area, its switch and its record stay.
    screen->alarmExchange().judgeqy();
    // A "500" answer carrying another area and plateaco 0 still changes neither the switch nor the
    // area.
    ASSERT_TRUE(answer("selQY", "500", item({{"platename", "上海"}, {"plateaco", "0"}, {"platetypes", "1"}})));
    EXPECT_TRUE(screen->switchQY()->isOn());
    EXPECT_EQ(screen->alarmExchange().settings().area.value().name, "北京|北京|朝阳");
    EXPECT_EQ(screen->alarmExchange().settings().isqy.held(), true);

    // No fence item keeps the former record; an area read of "0" switches the area alarm off.
    screen->alarmExchange().judgewl();
    screen->alarmExchange().judgeqy();
    ASSERT_TRUE(answer("selQY", "0"));
    ASSERT_TRUE(answer("selWL", "0"));
    EXPECT_EQ(screen->alarmExchange().settings().WLResultstr, "0");
    // The radius of 500 survives the "0" fence read.
    EXPECT_EQ(screen->alarmExchange().settings().weilan->rad, "500");
    EXPECT_TRUE(screen->switchWL()->isOn()) << "a read never switches the fence alarm off";
    EXPECT_FALSE(screen->switchQY()->isOn());
    EXPECT_EQ(screen->alarmExchange().settings().qyStr, "");
    EXPECT_EQ(screen->alarmExchange().settings().isqy.held(), false);
}

TEST_F(AlarmExchangeTest, TheChannelReadSetsTheRowButNotTheChoiceOfAnOpenDialog) {
    const CarFields channelDevice = {{Car::model, "RI02D"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}};
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"1", "APP,WX", "APP,微信"}, {"1", "TEL", "电话提醒"}, {"1", "", "未选择"}, {"0", "APP", "未选择"}};
    for (const auto& [result, checked, shown] : cases) {
        reopen(channelDevice);
        ASSERT_TRUE(answer("selCheckedZD", result, item({{"checked", checked}})));
        ASSERT_TRUE(screen->vibrationAlarmLab());
        EXPECT_EQ(screen->vibrationAlarmLab()->text(), shown) << checked;
        EXPECT_EQ(screen->alarmExchange().settings().markStr.value(), shown) << checked;
        EXPECT_EQ(screen->alarmExchange().settings().flags.wx, checked.find("WX") != std::string::npos && result == "1");
    }
    tapRow(0, "震动报警");
    ASSERT_TRUE(topDialog());
    // With the dialog open the user ticks WeChat. The read of "APP" that follows updates the row
    // label but not the flags.
    ASSERT_TRUE(tickChannel(AlarmDialogs::kWeChatTag));
    ASSERT_TRUE(answer("selCheckedZD", "1", item({{"checked", "APP"}})));
    EXPECT_FALSE(screen->alarmExchange().settings().flags.app) << "the user's ticks stand";
    EXPECT_TRUE(screen->alarmExchange().settings().flags.wx);
    EXPECT_EQ(screen->vibrationAlarmLab()->text(), "APP提醒");
    ASSERT_TRUE(topDialog()->pressButton("确定"));

    // The read of the tap that opened the dialog answers only after the choice: the choice stands.
    tapRow(0, "震动报警");
    ASSERT_TRUE(tickChannel(AlarmDialogs::kSmsTag));
    ASSERT_TRUE(topDialog()->pressButton("确定"));
    ASSERT_TRUE(answer("selCheckedZD", "1", item({{"checked", "APP"}})));
    EXPECT_TRUE(screen->alarmExchange().settings().flags.wx && screen->alarmExchange().settings().flags.sms);
    EXPECT_FALSE(screen->alarmExchange().settings().flags.app);
    EXPECT_EQ(screen->alarmExchange().settings().markStr.value(), "微信、短信");
    EXPECT_EQ(screen->vibrationAlarmLab()->text(), "微信、短信");
}

TEST_F(AlarmExchangeTest, TheGeofenceSwitchNeedsAFenceAndComesBackWhenTheSaveFails) {
    openDevice(kPlain);
    const std::string zeroLatitude = item({{"lat", "0.0"}, {"lon", "113.9"}, {"rad", "500"}, {"aco", "0"}});
    // A latitude of "0.0" counts as no fence: switching on is refused with a toast and nothing is
    // sent.
    ASSERT_TRUE(answer("selWL", "1", zeroLatitude));
    screen->switchWL()->userToggle();
    EXPECT_FALSE(screen->switchWL()->isOn());
    EXPECT_EQ(toast(), "请先设置围栏");
    EXPECT_EQ(sent("upBtnWL"), 0u);

    screen->alarmExchange().judgewl();
    ASSERT_TRUE(answer("selWL", "1", item({{"lat", "22.5"}, {"lon", "113.9"}, {"rad", "500"}, {"aco", "0"}})));
    struct Case {
        std::optional<std::string> result;  // none: the transport fails
        std::optional<std::string> banner;
        bool staysOn;
    };
    for (const auto& c : {Case{"1", "指令下发成功", true}, Case{"0", "指令下发失败", false},
                          Case{"500", "指令下发失败", false}, Case{"7", "指令下发失败", false},
                          Case{std::nullopt, "网络通讯异常", false}}) {
        // Each case starts with the switch off, turning it off through an accepted save if the
        // case before left it on.
        if (screen->switchWL()->isOn()) {
            screen->switchWL()->userToggle();
            ASSERT_TRUE(answer("upBtnWL", "1"));
        }
        hideBanner();
        screen->switchWL()->userToggle();
        EXPECT_NE(query("upBtnWL").find("aco=1"), std::string::npos);
        if (c.result) {
            ASSERT_TRUE(answer("upBtnWL", *c.result));
        } else {
            fail("upBtnWL");
        }
        // Only "1" keeps the switch on, with the success banner. Any other result, or a transport
        // failure, puts it back off.
        EXPECT_EQ(bannerText(), c.banner) << c.result.value_or("transport");
        EXPECT_EQ(screen->switchWL()->isOn(), c.staysOn) << c.result.value_or("transport");
    }
}

TEST_F(AlarmExchangeTest, SavesShowTheirSwitchAsSavedOrPutItBack) {
    openDevice(kPlain);
    ASSERT_TRUE(answer("selCS", "1", item({{"tel", "13912345678"}, {"spe", "80"}, {"aco", "1"}})));
    ASSERT_TRUE(answer("selQY", "1", item({{"platename", "广东|深圳"}, {"plateaco", "0"}, {"platetypes", "2"}})));
    ASSERT_TRUE(screen->switchCS()->isOn());

    // Overspeed off sends the limit as read.
    screen->switchCS()->userToggle();
    // Turning overspeed off sends aco=0 together with the limit of 80 from the read.
    EXPECT_NE(query("upOrAddCS").find("aco=0&iscs=1"), std::string::npos);
    EXPECT_NE(query("upOrAddCS").find("spe=80"), std::string::npos);
    EXPECT_TRUE(hudShown());
    // A "0" answer hides the HUD and shows the failure banner; the switch is back on.
    ASSERT_TRUE(answer("upOrAddCS", "0"));
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(bannerText(), "发送指令失败，网络通讯异常");
    EXPECT_TRUE(screen->switchCS()->isOn()) << "nothing was saved";

    // The area alarm on with an area read: saved at once; a failure puts the switch back off.
    screen->switchQY()->userToggle();
    // With an area read, the save goes out at once with plateaco=1. A transport failure puts the
    // switch back off, and a retry answered "1" keeps it on.
    EXPECT_NE(query("upOrAddQY").find("plateaco=1"), std::string::npos);
    fail("upOrAddQY");
    EXPECT_FALSE(screen->switchQY()->isOn());
    screen->switchQY()->userToggle();
    ASSERT_TRUE(answer("upOrAddQY", "1"));
    EXPECT_EQ(bannerText(), "更新成功");
    EXPECT_TRUE(screen->switchQY()->isOn());
}

TEST_F(AlarmExchangeTest, AlarmModeDialogsByKindChannelsAndSwitch) {
    struct Case {
        const char* name;
        CarFields device;
        std::string tag;
        ChannelFlags flags;
        bool switchOn;
        std::string label;
        std::optional<std::string> par;  // sent after the WeChat binding read; none: nothing sent
        int flagZD;
    };
    const CarFields ri = {{Car::model, "RI02D"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}, {Car::sim, "13800"}};
    const CarFields iot = {{Car::model, "RI02D"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}, {Car::sim, "10640"}};
    const CarFields ve = {{Car::model, "VE03V+"}, {Car::ctrl, "16"}, {Car::stat, "131072"}, {Car::sim, "13800"}};
    // Without the vibration bit the settings row shows while the alarm is off.
    const CarFields veOff = {{Car::model, "VE03V+"}, {Car::ctrl, "0"}, {Car::sim, "13800"}};
    // From the cases: 201 dialogs show two channel rows, 202 four and 203 three. The sim "10640"
    // device gets 203, and its par leaves out the phone channel.
    const std::vector<Case> cases = {
        {"none", ri, "202", {}, true, "未选择", std::nullopt, 0},
        {"wechat", ri, "202", {.wx = true}, true, "微信提醒", "WX", 0},
        {"charged", ve, "202", {.app = true, .sms = true}, true, "APP、短信", "APP,MSG", 1},
        {"switchOff", veOff, "202", {.app = true, .sms = true}, false, "APP、短信", std::nullopt, 0},
        {"iot", iot, "203", {true, true, true, true}, true, "APP、微信、短信", "APP,WX,MSG", 0},
        {"sms", kPlain, "201", {.sms = true}, false, "未选择", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        reopen(c.device);
        ASSERT_TRUE(answer("selCheckedZD", "0"));
        tapRow(0, "震动报警");
        auto dialog = topDialog();
        ASSERT_TRUE(dialog) << c.name;
        for (int tag : {AlarmDialogs::kAppTag, AlarmDialogs::kWeChatTag, AlarmDialogs::kSmsTag, AlarmDialogs::kPhoneTag}) {
            // Ticks each channel set in the case's flags, through the member pointer channelOfTag
            // returns for the tag.
            if (c.flags.*AlarmDialogs::channelOfTag(tag)) tickChannel(tag);
        }
        EXPECT_EQ(std::to_string(dialog->tag()), c.tag) << c.name;
        // tags() is 100 while the dialog is open, and becomes 110 after a confirm in a 202 or 203
        // dialog.
        EXPECT_EQ(screen->tags(), 100) << c.name;
        ASSERT_EQ(screen->dialogs().channelRows().size(), c.tag == "201" ? 2u : c.tag == "202" ? 4u : 3u) << c.name;
        // The first channel row is sms in a 201 dialog and app otherwise.
        EXPECT_EQ(screen->dialogs().channelRows().front().image->image(),
                  (c.tag == "201" ? c.flags.sms : c.flags.app) ? "checkbox_on.png" : "checkbox_off.png")
            << c.name;
        EXPECT_EQ(screen->switchZD()->isOn(), c.switchOn) << c.name;
        ASSERT_TRUE(dialog->pressButton("确定"));
        loop->runUntilIdle();
        EXPECT_EQ(screen->vibrationAlarmLab()->text(), c.label) << c.name;
        EXPECT_EQ(screen->alarmExchange().settings().markStr.value(), c.label) << c.name;
        EXPECT_EQ(screen->flagZD(), c.flagZD) << c.name;
        // In these cases a confirm with channels and the switch on reads the WeChat binding first,
        // and commZD goes out only after that answer. Nothing is sent with no channel, the switch
        // off, or a 201 dialog.
        EXPECT_EQ(sent("selWXBD"), c.par ? 1u : 0u) << c.name;
        if (c.par) {
            ASSERT_TRUE(answer("selWXBD", "1", item({{"wxbd", "1"}})));
            std::string par = *c.par;
            // Commas are replaced by %2C as they appear in the encoded query. Each search resumes
            // at the replaced spot, which now holds '%'. E.g. "APP,WX,MSG" becomes
            // "APP%2CWX%2CMSG".
            for (auto comma = par.find(','); comma != std::string::npos; comma = par.find(',', comma)) {
                par.replace(comma, 1, "%2C");
            }
            EXPECT_NE(query("commZD").find("par=" + par + "&"), std::string::npos) << query("commZD");
            EXPECT_NE(query("commZD").find("type=KQ"), std::string::npos);
        }
        if (c.tag != "201") {
            EXPECT_EQ(screen->tags(), 110) << c.name;
        }
    }
    EXPECT_EQ(bannerText(), std::nullopt) << "a 201 confirm says nothing";
}

TEST_F(AlarmExchangeTest, AConfirmWithoutAChannelIsRefused) {
    openDevice({{Car::model, "RI02D"}, {Car::ctrl, "262160"}, {Car::stat, "393216"}});
    tapRow(0, "震动报警");
    // Confirming with no channel ticked gives the banner and sends no binding read.
    ASSERT_TRUE(topDialog()->pressButton("确定"));
    EXPECT_EQ(bannerText(), "必须选择一种报警方式！");
    EXPECT_EQ(sent("selWXBD"), 0u);
}

TEST_F(AlarmExchangeTest, OverspeedChecksFromTheSwitchOrTheRow) {
    struct Case {
        const char* name;
        std::string contact, limit;
        bool fromSwitch, switchStoodOn;
        std::optional<std::string> toast;
        bool switchAfter;
    };
    // From the switch, no contact, a limit under 20 or a limit with letters is refused by a toast
    // and the switch ends off; 20 passes. From the row, the same refusal leaves the switch as it
    // stood.
    const std::vector<Case> cases = {
        {"noContact", "", "80", true, false, "请先设置提醒方式中的手机号码或者电子邮箱", false},
        {"under", "13912345678", "19", true, false, "超速速度值不得低于20km/h!", false},
        {"least", "13912345678", "20", true, false, std::nullopt, true},
        {"letters", "13912345678", "25abc", true, false, "请输入正确的超速速度值", false},
        {"rowOn", "13912345678", "19", false, true, "超速速度值不得低于20km/h!", true},
        {"rowOff", "13912345678", "19", false, false, "超速速度值不得低于20km/h!", false},
    };
    for (const auto& c : cases) {
        reopen(kPlain);
        ASSERT_TRUE(answer("selCS", "1", item({{"tel", c.contact}})));
        // setOn only sets the starting state; the dialog then opens from userToggle or from the
        // row.
        screen->switchCS()->setOn(c.switchStoodOn);
        if (c.fromSwitch) {
            screen->switchCS()->userToggle();
        } else {
            tapRow(1, "超速报警");
        }
        auto dialog = topDialog();
        ASSERT_TRUE(dialog && dialog->tag() == 2001) << c.name;
        screen->dialogs().cellcs()->speedtf()->setText(c.limit);
        ASSERT_TRUE(dialog->pressButton("确定"));
        EXPECT_EQ(toast(), c.toast) << c.name;
        EXPECT_EQ(screen->switchCS()->isOn(), c.switchAfter) << c.name;
        EXPECT_EQ(sent("upOrAddCS"), c.toast ? 0u : 1u) << c.name;
        if (!c.toast) {
            EXPECT_NE(query("upOrAddCS").find("aco=1&iscs=1"), std::string::npos) << c.name;
            ASSERT_TRUE(answer("upOrAddCS", "1"));
            // After an accepted save the row shows the limit followed by km/h.
            EXPECT_EQ(screen->speedLabel()->text(), c.limit + "km/h");
        }
    }
    // 取消 of a dialog opened by switching on puts the switch back off; nothing is sent.
    reopen(kPlain);
    screen->switchCS()->userToggle();
    ASSERT_TRUE(topDialog()->pressButton("取消"));
    EXPECT_FALSE(screen->switchCS()->isOn());
    EXPECT_EQ(sent("upOrAddCS"), 0u);
}

// The opening's overspeed read may come back while the dialog is open: it fills a field still as
// opened, but a limit the user has typed stays and is what the confirm saves.
TEST_F(AlarmExchangeTest, ALateOverspeedReadLeavesATypedLimit) {
    const std::string stored = item({{"tel", "13912345678"}, {"spe", "60"}, {"aco", "1"}});
    for (const bool typed : {false, true}) {
        reopen(kPlain);
        tapRow(1, "超速报警");
        auto dialog = topDialog();
        ASSERT_TRUE(dialog && dialog->tag() == 2001);
        auto field = screen->dialogs().cellcs()->speedtf();
        if (typed) field->setText("90");
        ASSERT_TRUE(answer("selCS", "1", stored));
        // A field left as opened takes the late read's 60, while a typed 90 stays. Either way the
        // confirm saves what the field holds.
        EXPECT_EQ(field->text(), typed ? "90" : "60") << typed;
        EXPECT_EQ(screen->speedLabel()->text(), "60km/h") << typed;
        ASSERT_TRUE(dialog->pressButton("确定"));
        ASSERT_EQ(sent("upOrAddCS"), 1u) << typed;
        EXPECT_NE(query("upOrAddCS").find(typed ? "spe=90" : "spe=60"), std::string::npos) << typed;
    }
}

TEST_F(AlarmExchangeTest, TheContactIsCheckedAndMaySetAnEmptyOwnerNumber) {
    struct Case {
        const char* name;
        CarFields device;
        std::string phone, email;
        std::optional<std::string> ownerType;  // the type of the direct owner number command
        std::optional<std::string> toast;
    };
    // The owner number in comm is empty, set, or a single space for the KV203.
    const CarFields ownerless = {{Car::model, "GT06"}, {Car::ctrl, "16"}, {Car::comm, ""}};
    const CarFields owned = {{Car::model, "GT06"}, {Car::ctrl, "16"}, {Car::comm, "13800000000"}};
    const CarFields kv203 = {{Car::model, "KV203"}, {Car::ctrl, "16"}, {Car::comm, " "}};
    const std::string both = "手机号码或电子邮箱格式不正确！";
    // From the cases: the owner command goes out when the phone is valid and one of these devices
    // has an empty, blank or absent owner number, even when the email then fails. remindME goes
    // out only when no toast is shown.
    const std::vector<Case> cases = {
        {"empty owner", ownerless, "13912345678", "", "SZ", std::nullopt},
        {"owner set", owned, "13912345678", "", std::nullopt, std::nullopt},
        {"no owner row", kPlain, "13912345678", "", std::nullopt, std::nullopt},
        {"KV203", kv203, "13912345678", "", "SZ203", std::nullopt},
        {"work mode pending", {{Car::model, "ET100"}, {Car::ctrl, "16"}}, "13912345678", "", "SZ", std::nullopt},
        {"bad phone", ownerless, "12345678901", "", std::nullopt, "手机号码格式不正确！"},
        {"bad email", ownerless, "", "a@b", std::nullopt, "电子邮箱格式不正确！"},
        {"one digit", ownerless, "1", "", std::nullopt, both},
        {"valid phone, bad email", ownerless, "13912345678", "bad", "SZ", both},
        {"email", ownerless, "", "a@b.com", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        reopen(c.device);
        ASSERT_TRUE(answer("selCS", "0"));
        // A work mode command pending would be delivered as "1"; the owner number is not.
        screen->pending().urls = "commGZ";
        screen->pending().type = "DY";
        tapRow(0, "提醒方式");
        auto dialog = topDialog();
        ASSERT_TRUE(dialog && dialog->tag() == 2002) << c.name;
        screen->dialogs().cell()->phoneLabel()->setText(c.phone);
        screen->dialogs().cell()->emailLabel()->setText(c.email);
        ASSERT_TRUE(dialog->pressButton("确定"));
        EXPECT_EQ(toast(), c.toast) << c.name;
        EXPECT_EQ(sent("commSOS"), c.ownerType ? 1u : 0u) << c.name;
        EXPECT_EQ(sent("remindME"), c.toast ? 0u : 1u) << c.name;
        EXPECT_EQ(screen->pending().type, "DY") << "the pending command is left alone";
        EXPECT_EQ(screen->pending().urls, "commGZ");
        if (c.ownerType) {
            // The owner command goes out with issend=0 and the typed phone.
            EXPECT_EQ(query("commSOS"), "issend=0&jm=" + jm(kSn) + "&sn=" + kSn + "&tel=" + c.phone +
                                            "&type=" + *c.ownerType);
            EXPECT_FALSE(hudShown() && !sent("remindME"));
            ASSERT_TRUE(answer("commSOS", "1"));
            // The accepted owner command puts the phone on the owner label.
            EXPECT_EQ(screen->phoneNumberLab()->text(), c.phone) << c.name;
        }
        if (!c.toast) {
            ASSERT_TRUE(answer("remindME", "1"));
            EXPECT_EQ(bannerText(), "更新成功");
            EXPECT_EQ(contact(), (AlarmContact{c.phone, c.email}));
            EXPECT_EQ(screen->alarmExchange().settings().isia.held(), true);
        }
    }
}

// An owner number set on this screen stands through a redraw, and a contact confirmed after it
// does not replace it.
TEST_F(AlarmExchangeTest, AnOwnerNumberSetHereHoldsThroughARedrawAndALaterContact) {
    reopen({{Car::model, "GT06"}, {Car::ctrl, "16"}, {Car::comm, ""}});
    ASSERT_TRUE(answer("selCS", "0"));
    tapRow(0, "车主号码");
    // The owner number is typed in the owner dialog. Its command and the selFeedback and commUpTel
    // follow-ups are each accepted.
    screen->dialogs().phoneTf()->setText("13800000000");
    ASSERT_TRUE(topDialog()->pressButton("确定"));
    ASSERT_TRUE(answer("commSOS", "1"));
    ASSERT_TRUE(answer("selFeedback", "1"));
    ASSERT_TRUE(answer("commUpTel", "1"));
    // The reload redraws the row, and the number set here stands.
    screen->tableView()->reloadData();
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->phoneNumberLab()->text(), "13800000000");

    tapRow(0, "提醒方式");
    screen->dialogs().cell()->phoneLabel()->setText("13912345678");
    ASSERT_TRUE(topDialog()->pressButton("确定"));
    EXPECT_EQ(sent("commSOS"), 1u) << "the owner number is not sent again";
    EXPECT_EQ(sent("remindME"), 1u);
}

TEST_F(AlarmExchangeTest, TheGeofencePathSavesAContactThenOpensTheEditor) {
    struct Case {
        const char* name;
        std::string fenceTel;
        std::optional<std::string> result;
        std::string sentTel;
        bool editor;
    };
    // The fence's own tel, trimmed, wins over the screen contact. An empty fence tel falls back to
    // 13912345678 from the overspeed read.
    const std::vector<Case> cases = {
        {"fence contact", " 13800000001\n", "1", "13800000001", true},
        {"screen contact", "", "1", "13912345678", true},
        {"refused", "", "0", "13912345678", false},
        {"transport", "", std::nullopt, "13912345678", false},
    };
    for (const auto& c : cases) {
        reopen(kPlain);
        ASSERT_TRUE(answer("selCS", "1", item({{"tel", "13912345678"}, {"spe", "80"}})));
        ASSERT_TRUE(answer("selWL", "0", item({{"tel", c.fenceTel}})));
        tapRow(0, "围栏报警");
        // Tapping the row saves the contact first, with an empty email.
        ASSERT_EQ(sent("remindME"), 1u) << c.name;
        EXPECT_NE(query("remindME").find("&tel=" + c.sentTel + "&"), std::string::npos) << query("remindME");
        EXPECT_NE(query("remindME").find("email=&"), std::string::npos);
        if (c.result) {
            ASSERT_TRUE(answer("remindME", *c.result));
        } else {
            fail("remindME");
        }
        loop->runUntilIdle();
        // Only an accepted "1" opens WeilanMapVC and stores the sent tel as the contact. A refusal
        // or failure keeps the contact that was read.
        EXPECT_EQ(std::dynamic_pointer_cast<WeilanMapVC>(nav->topViewController()) != nullptr, c.editor) << c.name;
        EXPECT_EQ(contact().tel, c.editor ? c.sentTel : "13912345678") << c.name;
    }
}

TEST_F(AlarmExchangeTest, AnAreaIsChosenThroughTheRegionPicker) {
    openDevice(kPlain);
    ASSERT_TRUE(answer("selQY", "0"));
    platform::ui::UiDriver driver(window);
    // Picks province, city and district by name on the open picker's wheels.
    const auto choose = [&](const std::vector<std::string>& names) {
        const auto field = platform::ui::firstResponder();
        ASSERT_TRUE(field);
        const auto wheels = std::dynamic_pointer_cast<platform::ui::PickerView>(field->inputView());
        ASSERT_TRUE(wheels);
        for (int component = 0; component < static_cast<int>(names.size()); ++component) {
            int row = 0;
            while (wheels->titleForRow(row, component) && *wheels->titleForRow(row, component) != names[component]) ++row;
            ASSERT_TRUE(wheels->titleForRow(row, component)) << names[component];
            wheels->userSelectRow(row, component);
        }
        ASSERT_TRUE(driver.tapText("完成"));
    };

    // On without an area: the picker opens and nothing is sent until a choice.
    screen->switchQY()->userToggle();
    EXPECT_EQ(sent("upOrAddQY"), 0u);
    // Cancelling the picker sends nothing and leaves the switch off.
    ASSERT_TRUE(driver.tapText("取消"));
    EXPECT_FALSE(screen->switchQY()->isOn());
    EXPECT_EQ(sent("upOrAddQY"), 0u);

    screen->switchQY()->userToggle();
    choose({"北京", "北京", "朝阳区"});
    // The choice is sent with isqy=0 and plateaco=1. platetypes is 3 for the three names here, and
    // 2 for the two names chosen below.
    EXPECT_NE(query("upOrAddQY").find("isqy=0"), std::string::npos);
    EXPECT_NE(query("upOrAddQY").find("plateaco=1"), std::string::npos);
    EXPECT_NE(query("upOrAddQY").find("platetypes=3"), std::string::npos);
    EXPECT_EQ(screen->alarmExchange().settings().area.value().name, "北京|北京|朝阳区");
    ASSERT_TRUE(screen->qyAlarmLab());
    EXPECT_EQ(screen->qyAlarmLab()->text(), "北京朝阳区");
    ASSERT_TRUE(answer("upOrAddQY", "1"));
    EXPECT_TRUE(screen->switchQY()->isOn());
    EXPECT_EQ(screen->alarmExchange().settings().qyStr, "") << "only the read fills the area read";
    const auto& titles = screen->setupArr();
    // The area row's index is found by its title, so the row can be scrolled into view before the
    // redraw.
    const auto areaRow = static_cast<int>(std::find(titles.begin(), titles.end(), "区域报警") - titles.begin());
    screen->tableView()->scrollToRowAtIndexPath({0, areaRow});
    screen->tableView()->reloadData();
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->qyAlarmLab()->text(), "北京朝阳区") << "a redraw keeps the area chosen";

    // Through the row with the alarm off, the area is saved with the alarm off.
    screen->switchQY()->userToggle();
    ASSERT_TRUE(answer("upOrAddQY", "1"));
    tapRow(0, "区域报警");
    choose({"广东", "深圳市"});
    // Chosen through the row with the alarm off, the area goes out with plateaco=0.
    EXPECT_NE(query("upOrAddQY").find("plateaco=0"), std::string::npos);
    EXPECT_NE(query("upOrAddQY").find("platetypes=2"), std::string::npos);
    tapRow(0, "区域报警");
    ASSERT_TRUE(driver.tapText("取消"));
    // Cancelling the picker opened from the row leaves the switch off.
    EXPECT_FALSE(screen->switchQY()->isOn());
}

}  // namespace
}  // namespace tracker::testing_commands
