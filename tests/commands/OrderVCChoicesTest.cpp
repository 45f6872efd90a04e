#include <chrono>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "app/CustomTabBar.h"
#include "app/ScreenRegistry.h"
#include "commands/AlarmDialogs.h"
#include "commands/SpeedCell.h"
#include "devices/DeviceMoveVC.h"
#include "devices/EditMessageViewController.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing_commands {
namespace {

// How a command and its store can end without the service holding the choice: the step that
// ends it and its answer, "" for a transport failure (a store's at both tries), and what the user
// reads.
struct UnsavedEnd {
    const char* name;
    std::string method, result, banner;
};

const char* kCommandFailed = "发送指令失败，网络通讯异常";
const char* kStateNotSaved = "指令已下发，状态保存失败";

const std::string kReplied = "<GPS><result>1</result></GPS>";

// The vibration channels of an awake channel-alarm device whose alarm is on with the app notice.
class OrderVCChannelChoiceTest : public OrderVCCommandsFixture {
protected:
    void SetUp() override {
        openAll({{Car::model, "RI02D电动车"}, {Car::carstate, "静止"}, {Car::ctrl, "262164"}, {Car::stat, "131072"}}, "APP");
        ASSERT_TRUE(screen->switchZD()->isOn());
        ASSERT_EQ(screen->vibrationAlarmLab()->text(), "APP提醒");
    }
    // Ticks `tag` in the alarm mode dialog the row opens and confirms it.
    void choose(int tag) {
        tapSetting("震动报警");
        ASSERT_TRUE(dialog());
        ASSERT_TRUE(tickChannel(tag));
        ASSERT_TRUE(dialog()->pressButton("确定"));
    }
    std::string row() const { return screen->vibrationAlarmLab()->text(); }
    // The device replies at once and every store that follows is taken.
    void settle() {
        while (http->answerPending("", {200, "text/xml", kReplied})) loop->runUntilIdle();
    }
};

TEST_F(OrderVCChannelChoiceTest, TheWeChatCheckCoversTheScreenUntilTheCommandHasGoneOut) {
    choose(AlarmDialogs::kWeChatTag);
    EXPECT_TRUE(hudShown()) << "no leaving while the command waits for the check";
    EXPECT_EQ(sent("commZD"), 0u);
    ASSERT_TRUE(answer("selWXBD", "1", "<item><wxbd>1</wxbd></item>"));
    ASSERT_EQ(sent("commZD"), 1u);
    EXPECT_NE(query("commZD").find("par=APP%2CWX&"), std::string::npos) << query("commZD");
    EXPECT_TRUE(hudShown());
}

// Two choices while the first check is out; the row is tapped between them, so a read of the
// stored channels comes back too. The checks answer in either order.
TEST_F(OrderVCChannelChoiceTest, TheNewestOfTwoChoicesGoesOutOnceAndStays) {
    for (const bool olderFirst : {true, false}) {
        const std::string at = olderFirst ? "older check first" : "newer check first";
        replaceScreen();
        SetUp();
        choose(AlarmDialogs::kWeChatTag);
        tapSetting("震动报警");
        ASSERT_TRUE(answer("selCheckedZD", "1", "<item><checked>APP</checked></item>"));
        EXPECT_EQ(row(), "APP、微信") << at << ": the stored channels do not undo the choice";
        ASSERT_TRUE(tickChannel(AlarmDialogs::kSmsTag));
        ASSERT_TRUE(dialog()->pressButton("确定"));
        EXPECT_EQ(row(), "APP、微信、短信") << at;
        ASSERT_EQ(sent("selWXBD"), 2u);
        if (olderFirst) {
            ASSERT_TRUE(answer("selWXBD", "1"));
            EXPECT_EQ(sent("commZD"), 0u) << at << ": the older check sends nothing";
            ASSERT_TRUE(answer("selWXBD", "1"));
        } else {
            ASSERT_TRUE(http->answerNewest("/selWXBD?", {200, "text/xml", kReplied}));
            loop->runUntilIdle();
            ASSERT_EQ(sent("commZD"), 1u) << at;
            ASSERT_TRUE(answer("selWXBD", "1"));
        }
        ASSERT_EQ(sent("commZD"), 1u) << at;
        EXPECT_NE(query("commZD").find("par=APP%2CWX%2CMSG&"), std::string::npos) << at << ": " << query("commZD");
        settle();
        EXPECT_EQ(sent("commZD"), 1u) << at << ": no resend of a command the device carried out";
        ASSERT_EQ(sent("commUpCarID"), 1u) << at;
        EXPECT_NE(query("commUpCarID").find("par=APP%2CWX%2CMSG&"), std::string::npos) << at;
        EXPECT_EQ(row(), "APP、微信、短信") << at;
        // A later read of what the service took keeps the row as chosen.
        tapSetting("震动报警");
        ASSERT_TRUE(answer("selCheckedZD", "1", "<item><checked>APP,WX,MSG</checked></item>"));
        EXPECT_EQ(row(), "APP,微信,短信") << at;
        dialog()->close();
    }
}

// A choice whose command is refused, lost or never carried out goes back to the channels the
// service holds, and the next switch-on sends those.
TEST_F(OrderVCChannelChoiceTest, AChoiceTheDeviceNeverTookGoesBack) {
    enum class End { refused, lost, neverCarriedOut };
    for (const End end : {End::refused, End::lost, End::neverCarriedOut}) {
        replaceScreen();
        SetUp();
        choose(AlarmDialogs::kSmsTag);
        ASSERT_TRUE(answer("selWXBD", "1"));
        if (end == End::refused) {
            ASSERT_TRUE(answer("commZD", "0"));
        } else if (end == End::lost) {
            ASSERT_TRUE(answer("commZD", "1"));
            ASSERT_TRUE(http->answerPending(
                "/selFeedback?", support::Answer::failing(platform::net::FailureKind::TimedOut)));
            loop->runUntilIdle();
        } else {
            for (int ask = 0; ask < 6; ++ask) {
                if (ask % 3 == 0) {
                    ASSERT_TRUE(answer("commZD", "1")) << ask;
                } else {
                    loop->advance(std::chrono::seconds(6));
                }
                ASSERT_TRUE(answer("selFeedback", "0")) << ask;
            }
            EXPECT_EQ(bannerText(), "发送指令失败，请稍后再试，或检查终端是否正常");
        }
        EXPECT_EQ(row(), "APP提醒") << static_cast<int>(end);
        EXPECT_FALSE(hudShown());
        toggle(screen->switchZD());
        toggle(screen->switchZD());
        EXPECT_NE(query("commZD").find("par=APP&"), std::string::npos) << query("commZD");
    }
}

// A choice carried out by the device, its state store and its channel store on their way. The row is
// tapped meanwhile, and the channel read comes back before or after the channel store's answer,
// with the channels the service held before it: the choice stays, and switching off sends it.
TEST_F(OrderVCChannelChoiceTest, AChannelReadServedBeforeTheChannelStoreNeverUndoesTheChoice) {
    for (const bool readFirst : {true, false}) {
        const std::string at = readFirst ? "read answers first" : "store answers first";
        replaceScreen();
        SetUp();
        choose(AlarmDialogs::kSmsTag);
        ASSERT_TRUE(answer("selWXBD", "1"));
        ASSERT_TRUE(answer("commZD", "1"));
        ASSERT_TRUE(answer("selFeedback", "1"));
        ASSERT_EQ(sent("commUpCarID"), 1u) << at;
        ASSERT_TRUE(answer("commUpStat", "1"));
        tapSetting("提醒方式");
        ASSERT_TRUE(dialog());
        dialog()->pressButton("取消");
        for (const bool read : {readFirst, !readFirst}) {
            if (read) {
                ASSERT_TRUE(http->answerNewest("/selCheckedZD?", {200, "text/xml",
                                                                  "<GPS><result>1</result><item><checked>APP</checked>"
                                                                  "</item></GPS>"}));
                loop->runUntilIdle();
            } else {
                ASSERT_TRUE(answer("commUpCarID", "1")) << at;
            }
            EXPECT_EQ(row(), "APP、短信") << at;
        }
        EXPECT_EQ(bannerText(), "更新成功") << at;
        toggle(screen->switchZD());
        EXPECT_NE(query("commZD").find("par=APP%2CMSG&"), std::string::npos) << at << ": " << query("commZD");
        EXPECT_NE(query("commZD").find("type=GB"), std::string::npos) << at;
        ASSERT_TRUE(answer("commZD", "1"));
        ASSERT_TRUE(answer("selFeedback", "1"));
        EXPECT_NE(query("commUpStat").find("name=ZDGB&par=APP%2CMSG&"), std::string::npos) << at << ": "
                                                                                        << query("commUpStat");
    }
}

// The channel store refused or lost at both tries, answering before or after the state store: the
// row goes back to the channels the service holds and the user is told that the command went out
// and its state was not saved, never that it was updated.
TEST_F(OrderVCChannelChoiceTest, AChannelStoreTheServiceDidNotTakePutsBackItsChannelsAndSaysSo) {
    for (const bool lost : {false, true}) {
        for (const bool channelsFirst : {true, false}) {
            const std::string at = std::string(lost ? "lost" : "refused") + (channelsFirst ? ", first" : ", last");
            replaceScreen();
            SetUp();
            choose(AlarmDialogs::kSmsTag);
            ASSERT_TRUE(answer("selWXBD", "1"));
            ASSERT_TRUE(answer("commZD", "1"));
            ASSERT_TRUE(answer("selFeedback", "1"));
            EXPECT_NE(bannerText(), "更新成功") << at << ": the stores tell";
            for (const bool channels : {channelsFirst, !channelsFirst}) {
                if (!channels) {
                    ASSERT_TRUE(answer("commUpStat", "1")) << at;
                } else {
                    ASSERT_TRUE(answerOrLoseBothTries("commUpCarID", lost ? "" : "0")) << at;
                }
            }
            EXPECT_EQ(row(), "APP提醒") << at;
            EXPECT_EQ(bannerText(), kStateNotSaved) << at;
            EXPECT_FALSE(hudShown()) << at;
            toggle(screen->switchZD());
            EXPECT_NE(query("commZD").find("par=APP&"), std::string::npos) << at << ": " << query("commZD");
        }
    }
}

// The settings tab of a device in its container; the user leaves the tab and comes back.
class OrderVCSettingsTabTest : public OrderVCCommandsFixture {
protected:
    void openTab(CarFields fields) {
        registerScreens(platform::ui::controllerRegistry());
        fields.emplace_back(Car::sn, kSn);
        car = std::make_shared<Car>(carWith(fields));
        tabs = std::make_shared<CustomTabBar>(car, "42", std::vector<std::shared_ptr<Car>>{car}, 1);
        nav->pushViewController(tabs, false);
        loop->runUntilIdle();
        ASSERT_TRUE(driver.tapTag(112));
        loop->runUntilIdle();
        screen = std::dynamic_pointer_cast<OrderVC>(tabs->viewControllers()[2]);
        ASSERT_TRUE(screen);
        settleReads();
        trackingReadsFind("0");
        screen->tableView()->layoutIfNeeded();
    }
    void tabRoundTrip() {
        ASSERT_TRUE(driver.tapTag(110));
        loop->runUntilIdle();
        ASSERT_TRUE(driver.tapTag(112));
        loop->runUntilIdle();
        settleReads();
        trackingReadsFind("0");
    }
    // Answers the device reads of the tracking tab, and any of the settings tab still waiting.
    void trackingReadsFind(const std::string& result) {
        while (http->answerPending("/selTerGZ?", {200, "text/xml", "<GPS><result>" + result + "</result></GPS>"})) {
        }
        loop->runUntilIdle();
    }

    std::shared_ptr<Car> car;
    std::shared_ptr<CustomTabBar> tabs;
    platform::ui::UiDriver driver{window};
};

// The work mode of an awake VE03V+, which takes it at once; the device is re-read after it, and a
// re-read asked before the command answers late.
TEST_F(OrderVCSettingsTabTest, TheWorkModeRowRedrawsFromTheNewestReRead) {
    openTab({{Car::model, "VE03V+"}, {Car::carstate, "静止"}, {Car::state, "1"}});
    ASSERT_EQ(screen->workingModeLab()->text(), "实时定位");
    screen->getInfoRefresh();
    tapSetting("工作模式");
    screen->btnClickde(34);
    ASSERT_TRUE(dialog()->pressButton("确定"));
    ASSERT_TRUE(answer("commGZ", "1"));
    EXPECT_EQ(bannerText(), "更新成功");
    EXPECT_EQ(screen->workingModeLab()->text(), "6小时更新一次");
    ASSERT_TRUE(http->answerNewest("/selTerGZ?", {200, "text/xml",
                                                  "<GPS><result>1</result><item><model>VE03V+</model>"
                                                  "<commstate>3</commstate><gztime>6</gztime></item></GPS>"}));
    loop->runUntilIdle();
    ASSERT_TRUE(answer("selTerGZ", "1", "<item><model>VE03V+</model><commstate>1</commstate></item>"));
    tabRoundTrip();
    screen->tableView()->reloadData();
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(screen->workingModeLab()->text(), "6小时更新一次");
    tapSetting("工作模式");
    EXPECT_EQ(screen->dialogs().workType(), 6) << "the dialog opens on the mode the service took";
}

// The work mode of an offline H1 (real-time positioning), saved as one hour: the command is kept
// for the device, its state stored and the device re-read.
class OrderVCWorkModeTest : public OrderVCSettingsTabTest {
protected:
    void SetUp() override {
        openTab({{Car::model, "H1"}, {Car::carstate, "离线"}, {Car::state, "1"}, {Car::ctrl, "4"}});
        ASSERT_EQ(workRow(), "实时定位");
    }
    void chooseHourly() {
        tapSetting("工作模式");
        ASSERT_TRUE(dialog());
        screen->btnClickde(32);
        ASSERT_TRUE(dialog()->pressButton("确定"));
        ASSERT_NE(query("commGZ").find("mode=3&"), std::string::npos) << query("commGZ");
        ASSERT_TRUE(answer("commGZ", "1"));
    }
    // The dialog opens on the option of `workType` and sends it as it stands.
    void expectDialogOn(int workType, const std::string& at) {
        tapSetting("工作模式");
        ASSERT_TRUE(dialog());
        EXPECT_EQ(screen->dialogs().workType(), workType) << at;
        const std::size_t before = sent("commGZ");
        ASSERT_TRUE(dialog()->pressButton("确定"));
        ASSERT_EQ(sent("commGZ"), before + 1) << at;
        const std::string expected = workType == 99 ? "mode=1&" : "mode=3&";
        EXPECT_NE(query("commGZ").find(expected), std::string::npos) << at << ": " << query("commGZ");
        EXPECT_NE(query("commGZ").find(workType == 99 ? "time=" : "time=" + std::to_string(workType)),
                  std::string::npos)
            << at;
    }
    std::string workRow() const { return screen->workingModeLab()->text(); }

    const std::string before = "<item><model>H1</model><carstate>离线</carstate><commstate>1</commstate></item>";
};

// The re-read after the command answers before or after the state store, with the device as it
// was before: the row and the dialog keep the hour saved.
TEST_F(OrderVCWorkModeTest, TheDialogOpensOnTheModeSavedLastWhateverTheReReadBrings) {
    for (const bool readFirst : {true, false}) {
        const std::string at = readFirst ? "read answers first" : "store answers first";
        replaceScreen();
        SetUp();
        chooseHourly();
        EXPECT_EQ(workRow(), "1小时更新一次") << at;
        ASSERT_EQ(sent("commUpStat"), 1u) << at;
        EXPECT_NE(query("commUpStat").find("name=GZ&par=3&"), std::string::npos) << at << ": " << query("commUpStat");
        for (const bool read : {readFirst, !readFirst}) {
            ASSERT_TRUE(read ? answer("selTerGZ", "1", before) : answer("commUpStat", "1")) << at;
            EXPECT_EQ(workRow(), "1小时更新一次") << at;
        }
        EXPECT_EQ(bannerText(), "命令已保存，唤醒设备后执行") << at;
        expectDialogOn(1, at);
    }
}

// An awake H1 stores the state once the device has replied: the state of the command sent, not of
// an option tapped in the dialog meanwhile.
TEST_F(OrderVCWorkModeTest, TheStateStoredIsThatOfTheCommandSent) {
    replaceScreen();
    openTab({{Car::model, "H1"}, {Car::carstate, "静止"}, {Car::state, "1"}, {Car::ctrl, "4"}});
    chooseHourly();
    tapSetting("工作模式");
    screen->btnClickde(31);
    ASSERT_TRUE(dialog()->pressButton("取消"));
    ASSERT_TRUE(answer("selFeedback", "1"));
    ASSERT_EQ(sent("commUpStat"), 1u);
    EXPECT_NE(query("commUpStat").find("name=GZ&par=3&"), std::string::npos) << query("commUpStat");
}

// A work mode the service did not take, or whose state it did not store at either try, goes back
// to the one it holds, and the user is told.
TEST_F(OrderVCWorkModeTest, AWorkModeTheServiceDidNotTakeGoesBack) {
    for (const UnsavedEnd& c : {UnsavedEnd{"refused", "commGZ", "0", kCommandFailed},
                                UnsavedEnd{"store refused", "commUpStat", "0", kStateNotSaved},
                                UnsavedEnd{"store lost", "commUpStat", "", kStateNotSaved}}) {
        replaceScreen();
        SetUp();
        tapSetting("工作模式");
        screen->btnClickde(32);
        ASSERT_TRUE(dialog()->pressButton("确定"));
        if (c.method == "commUpStat") {
            ASSERT_TRUE(answer("commGZ", "1"));
            ASSERT_TRUE(answerOrLoseBothTries(c.method, c.result));
        } else {
            ASSERT_TRUE(answerOrLose(c.method, c.result));
        }
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        EXPECT_EQ(workRow(), "实时定位") << c.name;
        expectDialogOn(99, c.name);
    }
}

// The schedule of a long-standby device opens on the interval saved last, before the device is
// read again, and takes its time.
TEST_F(OrderVCSettingsTabTest, TheScheduleOpensOnTheIntervalSavedLast) {
    openTab({{Car::model, "ZE03Dudiz"}, {Car::carstate, "静止"}, {Car::state, "2"}, {Car::gztime03ddj, "1小时"}});
    tapSetting("工作模式");
    ASSERT_TRUE(screen->dialogs().threeDayView());
    EXPECT_EQ(screen->dialogs().threeDayView()->chosenTag(), 57);
    screen->dialogs().newWorkClick(61);
    ASSERT_TRUE(dialog()->pressButton("确定"));
    ASSERT_TRUE(answer("commGZ", "1"));
    EXPECT_EQ(bannerText(), "更新成功");
    EXPECT_EQ(screen->workingModeLab()->text(), "3天更新一次");
    screen->pending().time.clear();
    tapSetting("工作模式");
    EXPECT_EQ(screen->dialogs().threeDayView()->chosenTag(), 61);
    EXPECT_EQ(screen->pending().time, "72");
}

// The listen mode of an awake device (owner number set) is saved and taken by the service.
class OrderVCListenModeTest : public OrderVCSettingsTabTest {
protected:
    void SetUp() override {
        openTab(awake());
        ASSERT_EQ(listenRow(), "关闭监听");
    }
    void chooseListening(const std::string& mode) {
        tapSetting("远程监听");
        answer("selCheckedZD", "0");
        pick(mode);
        ASSERT_TRUE(alert());
        alert()->pressButton("确定");
        ASSERT_EQ(sent("commJT"), commands + 1);
        ++commands;
    }
    std::string listenRow() const { return screen->monitorModeLab()->text(); }

    std::size_t commands = 0;
};

TEST_F(OrderVCListenModeTest, ASavedListenModeIsWhatTheTabShowsWhenItComesBack) {
    chooseListening("任意号码监听");
    ASSERT_TRUE(answer("commJT", "1"));
    ASSERT_TRUE(answer("selFeedback", "1"));
    ASSERT_TRUE(answer("commUpStat", "1"));
    EXPECT_NE(query("commUpStat").find("name=JTMSTWO"), std::string::npos);
    EXPECT_EQ(listenRow(), "任意号码监听");
    EXPECT_EQ(car->integer(Car::stat) & 0x300000, 0x200000) << "the device's record holds the stored state";
    tabRoundTrip();
    EXPECT_EQ(listenRow(), "任意号码监听");
    tapSetting("远程监听");
    pick("仅车主号码监听");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "监听状态将从任意号码监听切换到仅车主号码监听");
}

// A mode picked while the command is on its way and not confirmed is not the one stored.
TEST_F(OrderVCListenModeTest, TheModeStoredIsTheOneSent) {
    chooseListening("任意号码监听");
    ASSERT_TRUE(answer("commJT", "1"));
    tapSetting("远程监听");
    pick("仅车主号码监听");
    ASSERT_TRUE(alert());
    alert()->pressButton("取消");
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_NE(query("commUpStat").find("name=JTMSTWO&"), std::string::npos) << query("commUpStat");
    ASSERT_TRUE(answer("commUpStat", "1"));
    EXPECT_EQ(listenRow(), "任意号码监听");
}

// A re-read of the device asked before the choice answers before or after the store: it never
// undoes the mode the service took.
TEST_F(OrderVCListenModeTest, AReReadAskedBeforeTheChoiceNeverUndoesIt) {
    const std::string before = "<item><stat>4194304</stat></item>";
    for (const bool beforeTheStore : {true, false}) {
        screen->getInfoRefresh();
        chooseListening(beforeTheStore ? "任意号码监听" : "仅车主号码监听");
        const std::string chosen = beforeTheStore ? "任意号码监听" : "仅车主号码监听";
        ASSERT_TRUE(answer("commJT", "1"));
        ASSERT_TRUE(answer("selFeedback", "1"));
        if (beforeTheStore) {
            ASSERT_TRUE(answer("selTerGZ", "1", before));
        }
        ASSERT_TRUE(answer("commUpStat", "1"));
        if (!beforeTheStore) {
            ASSERT_TRUE(answer("selTerGZ", "1", before));
        }
        EXPECT_EQ(listenRow(), chosen) << beforeTheStore;
        tabRoundTrip();
        EXPECT_EQ(listenRow(), chosen) << beforeTheStore;
    }
}

// A re-read asked while the state store is on its way, served before the service stored it,
// answers before or after the store: the mode stays.
TEST_F(OrderVCListenModeTest, AReReadAskedWhileTheStoreIsOutNeverUndoesIt) {
    for (const bool readFirst : {true, false}) {
        const std::string chosen = readFirst ? "任意号码监听" : "仅车主号码监听";
        chooseListening(chosen);
        ASSERT_TRUE(answer("commJT", "1"));
        ASSERT_TRUE(answer("selFeedback", "1"));
        screen->getInfoRefresh();
        for (const bool read : {readFirst, !readFirst}) {
            ASSERT_TRUE(read ? answer("selTerGZ", "1", "<item><stat>4194304</stat></item>") : answer("commUpStat", "1"));
            EXPECT_EQ(listenRow(), chosen) << readFirst;
        }
        tabRoundTrip();
        EXPECT_EQ(listenRow(), chosen) << readFirst;
    }
}

// A listen mode the service never took, or whose state it did not store at either try, goes back
// to the one it holds.
TEST_F(OrderVCListenModeTest, AListenModeTheServiceDidNotStoreGoesBack) {
    for (const UnsavedEnd& c : {UnsavedEnd{"refused", "commJT", "0", kCommandFailed},
                                UnsavedEnd{"store refused", "commUpStat", "0", kStateNotSaved},
                                UnsavedEnd{"store lost", "commUpStat", "", kStateNotSaved}}) {
        chooseListening("仅车主号码监听");
        if (c.method == "commUpStat") {
            ASSERT_TRUE(answer("commJT", "1"));
            ASSERT_TRUE(answer("selFeedback", "1"));
            ASSERT_TRUE(answerOrLoseBothTries(c.method, c.result));
        } else {
            ASSERT_TRUE(answerOrLose(c.method, c.result));
        }
        EXPECT_EQ(listenRow(), "关闭监听") << c.name;
        EXPECT_EQ(bannerText(), c.banner) << c.name;
        tabRoundTrip();
        EXPECT_EQ(listenRow(), "关闭监听") << c.name;
    }
}

// The owner number of a device: stored through its dialog (the command, then the store on the
// service) or set from the alarm contact's phone while there is none.
class OrderVCOwnerNumberTest : public OrderVCSettingsTabTest {
protected:
    static constexpr const char* kHeld = "13900000000";
    static constexpr const char* kNew = "13800138000";
    static constexpr const char* kNewer = "13700137000";

    void SetUp() override {}
    void openWith(const std::string& number, const char* carstate = "静止") {
        replaceScreen();
        openTab(awake({{Car::comm, number}, {Car::carstate, carstate}}));
        ASSERT_EQ(ownerRow(), number);
    }
    void storeNumber(const std::string& number) {
        tapSetting("车主号码");
        ASSERT_TRUE(dialog());
        screen->dialogs().phoneTf()->setText(number);
        ASSERT_TRUE(dialog()->pressButton("确定"));
    }
    void contactPhone(const std::string& phone) {
        tapSetting("提醒方式");
        ASSERT_TRUE(dialog());
        screen->dialogs().cell()->phoneLabel()->setText(phone);
        ASSERT_TRUE(dialog()->pressButton("确定"));
        ASSERT_TRUE(answer("remindME", "1"));
    }
    // The command answered as `result` ("" for a transport failure); the newest of several first
    // where `newest`.
    void answerWith(const std::string& method, const std::string& result, bool newest = false) {
        const support::Answer given =
            result.empty() ? support::Answer::failing(platform::net::FailureKind::TimedOut)
                           : support::Answer{200, "text/xml", "<GPS><result>" + result + "</result></GPS>"};
        ASSERT_TRUE(newest ? http->answerNewest("/" + method + "?", given) : http->answerPending("/" + method + "?", given))
            << method;
        loop->runUntilIdle();
    }
    void reReadFinds(const std::string& number) {
        ASSERT_TRUE(answer("selTerGZ", "1", "<item><model>GT02D</model><sosnumber>" + number + "</sosnumber></item>"));
    }
    // The row as the tab shows it when the user comes back, and the number its dialog opens on.
    void expectShownAfterARoundTrip(const std::string& number, const std::string& at) {
        EXPECT_EQ(ownerRow(), number) << at;
        tabRoundTrip();
        screen->tableView()->reloadData();
        screen->tableView()->layoutIfNeeded();
        EXPECT_EQ(ownerRow(), number) << at;
        tapSetting("车主号码");
        ASSERT_TRUE(dialog());
        EXPECT_EQ(screen->dialogs().phoneTf()->text(), number) << at;
        dialog()->close();
    }
    std::string telSent(const std::string& method, std::size_t index) const {
        const auto sentTo = http->requestsTo("/" + method + "?");
        if (index >= sentTo.size()) return "none";
        const std::string& query = sentTo[index].query;
        const auto at = query.find("tel=");
        return at == std::string::npos ? "none" : query.substr(at + 4, query.find('&', at) - at - 4);
    }
    std::string ownerRow() const { return screen->phoneNumberLab()->text(); }
};

// A re-read asked before the store answers while the command is out, after the device's reply,
// or after the store: it never brings the old number back.
TEST_F(OrderVCOwnerNumberTest, AReReadAskedBeforeTheStoreNeverBringsBackTheOldNumber) {
    enum class ReadAnswers { whileCommandOut, beforeStoreAnswer, afterStoreAnswer };
    for (const ReadAnswers when : {ReadAnswers::whileCommandOut, ReadAnswers::beforeStoreAnswer,
                                   ReadAnswers::afterStoreAnswer}) {
        const std::string at = "case " + std::to_string(static_cast<int>(when));
        openWith(kHeld);
        screen->getInfoRefresh();
        storeNumber(kNew);
        if (when == ReadAnswers::whileCommandOut) reReadFinds(kHeld);
        answerWith("commSOS", "1");
        answerWith("selFeedback", "1");
        if (when == ReadAnswers::beforeStoreAnswer) reReadFinds(kHeld);
        EXPECT_EQ(telSent("commUpTel", 0), kNew) << at;
        answerWith("commUpTel", "1");
        if (when == ReadAnswers::afterStoreAnswer) reReadFinds(kHeld);
        reReadFinds(kNew);
        expectShownAfterARoundTrip(kNew, at);
    }
}

// A contact's phone sets the owner number and the user stores another through the dialog before
// the contact's command answers; the two commands answer in either order.
TEST_F(OrderVCOwnerNumberTest, ANumberStoredAfterTheContactsStandsWhicheverAnswersFirst) {
    for (const bool contactFirst : {true, false}) {
        const std::string at = contactFirst ? "contact answers first" : "contact answers last";
        openWith("");
        contactPhone(kNew);
        ASSERT_EQ(sent("commSOS"), 1u) << at;
        storeNumber(kNewer);
        ASSERT_EQ(sent("commSOS"), 2u) << at;
        if (contactFirst) answerWith("commSOS", "1");
        answerWith("commSOS", "1", true);
        answerWith("selFeedback", "1");
        EXPECT_EQ(telSent("commUpTel", 0), kNewer) << at;
        answerWith("commUpTel", "1");
        if (!contactFirst) answerWith("commSOS", "1");
        EXPECT_EQ(ownerRow(), kNewer) << at;
        reReadFinds(kNewer);
        expectShownAfterARoundTrip(kNewer, at);
    }
}

// Two numbers stored through the dialog of a dormant device, each command kept and its number
// stored: each store sends its own command's number, and the newer number stands, in every order
// of the answers.
TEST_F(OrderVCOwnerNumberTest, TheNewerOfTwoStoredNumbersStandsAndEachStoreSendsItsOwn) {
    for (const bool olderCommandFirst : {true, false}) {
        for (const bool olderStoreFirst : {true, false}) {
            const std::string at = std::string(olderCommandFirst ? "older command" : "newer command") +
                                   " first, " + (olderStoreFirst ? "older store" : "newer store") + " first";
            openWith(kHeld, "休眠");
            storeNumber(kNew);
            storeNumber(kNewer);
            answerWith("commSOS", "1", !olderCommandFirst);
            answerWith("commSOS", "1");
            const std::size_t older = olderCommandFirst ? 0 : 1;
            EXPECT_EQ(telSent("commUpTel", older), kNew) << at;
            EXPECT_EQ(telSent("commUpTel", 1 - older), kNewer) << at;
            const bool olderStoreSentFirst = olderCommandFirst;
            answerWith("commUpTel", "1", olderStoreFirst != olderStoreSentFirst);
            answerWith("commUpTel", "1");
            EXPECT_EQ(ownerRow(), kNewer) << at;
            expectShownAfterARoundTrip(kNewer, at);
        }
    }
}

// A number the device or the service refused, or whose answer was lost (a store's at both tries),
// goes back to the one the service holds.
TEST_F(OrderVCOwnerNumberTest, ANumberTheServiceDidNotTakeGoesBack) {
    struct Case {
        const char* name;
        bool asleep;
        std::string method, result;  // the answer that ends it; "" for a transport failure
    };
    for (const Case& c : {Case{"command refused", false, "commSOS", "0"}, Case{"command lost", false, "commSOS", ""},
                          Case{"reply lost", false, "selFeedback", ""}, Case{"store refused", false, "commUpTel", "0"},
                          Case{"store lost", false, "commUpTel", ""},
                          Case{"kept, store refused", true, "commUpTel", "0"}}) {
        openWith(kHeld, c.asleep ? "休眠" : "静止");
        storeNumber(kNew);
        if (c.method != "commSOS") answerWith("commSOS", "1");
        if (c.method == "commUpTel" && !c.asleep) answerWith("selFeedback", "1");
        answerWith(c.method, c.result);
        if (c.method == "commUpTel") answerWith(c.method, c.result);
        EXPECT_EQ(bannerText(), c.method == "commUpTel" ? kStateNotSaved : kCommandFailed) << c.name;
        EXPECT_FALSE(hudShown()) << c.name;
        expectShownAfterARoundTrip(kHeld, c.name);
    }
    for (const std::string result : {"0", ""}) {
        openWith("");
        contactPhone(kNew);
        answerWith("commSOS", result);
        expectShownAfterARoundTrip("", std::string("contact's command ") + (result.empty() ? "lost" : "refused"));
    }
}

// The device renamed on the container's edit screen, or moved to a sub-account from the container,
// while the settings tab holds it.
class OrderVCDeviceChangeTest : public OrderVCSettingsTabTest {
protected:
    static constexpr const char* kSoapHost = "127.0.0.1:9090";

    OrderVCDeviceChangeTest() {
        platform::Settings values = platform::settings();
        values.set("soap_url", std::string("http://") + kSoapHost + "/soap");
        platform::installSettings(std::move(values));
    }
    bool soapAnswers(const std::string& method, const std::string& result) {
        const bool waiting = http->answerPending(
            kSoapHost, {200, "text/xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                            method + "Response xmlns=\"http://tempuri.org/\"><" + method + "Result>" + result + "</" +
                            method + "Result></" + method + "Response></soap:Body></soap:Envelope>"});
        loop->runUntilIdle();
        return waiting;
    }
public:
    // The two changes, each answered and the tab back on top.
    void renameToCar8() {
        tabs->editDeviceMessage();
        auto edit = std::dynamic_pointer_cast<EditMessageViewController>(nav->topViewController());
        ASSERT_TRUE(edit);
        std::shared_ptr<platform::ui::TextField> field;
        for (const auto& view : edit->tablev_detail()->cellForRowAtIndexPath({0, 0})->contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<platform::ui::TextField>(view)) field = found;
        }
        ASSERT_TRUE(driver.typeText(field, "car8"));
        ASSERT_TRUE(driver.tapText("保存"));
        ASSERT_TRUE(alert()->pressButton("确定"));
        ASSERT_TRUE(answer("upTerInfo", "1"));
        ASSERT_EQ(nav->topViewController(), tabs);
        settleReads();
    }
    void transferToFleet() {
        platform::preferences().set("UserID", "1001");
        tabs->intentToMove();
        loop->runUntilIdle();
        auto move = std::dynamic_pointer_cast<DeviceMoveVC>(nav->topViewController());
        ASSERT_TRUE(move);
        ASSERT_TRUE(soapAnswers("selChildVip", "<viplist><vip><vname>demo</vname><vid>1001</vid></vip>"
                                               "<vip><vname>fleet</vname><vid>1004</vid></vip></viplist>"));
        move->pickerShow();
        move->getMoveDevice();
        ASSERT_TRUE(soapAnswers("upTerChange", "1"));
        ASSERT_EQ(nav->topViewController(), tabs);
        settleReads();
    }
protected:
    // The tab's re-read of the device finds it as it was before the change.
    void reReadFindsTheFormerDevice() {
        ASSERT_TRUE(answer("selTerGZ", "1", "<item><model>GT02D</model><sn>" + std::string(kSn) +
                                                "</sn><tname>car7</tname><t_id>7</t_id><vip_id>1001</vip_id></item>"));
    }
};

// Each alarm save sends the device as the service took it last, whether the tab's re-read of the
// device answered before the change or, asked before it, answers after it with the former values.
TEST_F(OrderVCDeviceChangeTest, TheAlarmSavesSendTheDeviceAsChangedLastWhicheverAnswersFirst) {
    struct Case {
        const char* name;
        void (OrderVCDeviceChangeTest::*change)();
        const char* sent;
    };
    for (const Case& c : {Case{"renamed", &OrderVCDeviceChangeTest::renameToCar8, "&tname=car8&"},
                          Case{"moved", &OrderVCDeviceChangeTest::transferToFleet, "vip_id=1004"}}) {
        for (const bool reReadFirst : {true, false}) {
            const std::string at = std::string(c.name) + (reReadFirst ? ", re-read answered first" : ", re-read answered last");
            replaceScreen();
            openTab(awake({{Car::tName, "car7"}, {Car::t_id, "7"}, {Car::vip_id, "1001"}}));
            screen->getInfoRefresh();
            if (reReadFirst) reReadFindsTheFormerDevice();
            (this->*c.change)();
            if (!reReadFirst) reReadFindsTheFormerDevice();
            screen->alarmExchange().loadPhoneandemail("13912345678", "");
            ASSERT_TRUE(answer("remindME", "1")) << at;
            screen->alarmExchange().loadDataWithIscs();
            screen->alarmExchange().loadDataWithIsqy();
            for (const char* method : {"remindME", "upOrAddCS", "upOrAddQY"}) {
                ASSERT_EQ(sent(method), 1u) << at << ' ' << method;
                EXPECT_NE(query(method).find(c.sent), std::string::npos) << at << ' ' << query(method);
            }
        }
    }
}

}  // namespace
}  // namespace tracker::testing_commands
