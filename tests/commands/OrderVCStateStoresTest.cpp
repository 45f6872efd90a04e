#include <functional>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "commands/AlarmDialogs.h"
#include "platform/ui/TextField.h"

namespace tracker::testing_commands {
namespace {

// A command taken by an awake device (its reply in) or kept for a dormant one, and then the store
// that records its outcome on the service, which the row is read from when the screen opens.
class OrderVCStateStoresTest : public OrderVCCommandsFixture {
protected:
    struct Kind {
        const char* name;
        CarFields device;     // awake; the dormant case sleeps
        std::string checked;  // the channels the opening's read finds
        std::function<void()> command;
        std::string method, store, stored;  // the command, its store, and what the store sends
        std::function<std::string()> shown;
        std::string before, after;
    };
    static std::string on(const std::shared_ptr<platform::ui::Switch>& control) {
        return control->isOn() ? "on" : "off";
    }
    std::vector<Kind> kinds() {
        const CarFields ri = {{Car::model, "RI02D电动车"}, {Car::ctrl, "262164"}, {Car::stat, "131072"}};
        return {
            {"power-cut alarm on", {}, "", [this] { toggle(screen->switchDD()); }, "commDD", "commUpStat", "name=DDKQ&",
             [this] { return on(screen->switchDD()); }, "off", "on"},
            {"remote cut on", {}, "",
             [this] {
                 toggle(screen->switchDY());
                 ASSERT_TRUE(dialog());
                 screen->dialogs().passwordTf()->setText(kPassword);
                 dialog()->pressButton("确定");
             },
             "commYL", "commUpStat", "name=YLDY&", [this] { return on(screen->switchDY()); }, "off", "on"},
            {"vibration off", ri, "APP", [this] { toggle(screen->switchZD()); }, "commZD", "commUpStat", "name=ZDGB&",
             [this] { return on(screen->switchZD()); }, "on", "off"},
            // A GT02D of version 6 that alarms by channels: its alarm is on, its state not stored.
            {"vibration channels", {{Car::version, "06"}, {Car::ctrl, "4063252"}, {Car::stat, "131072"}}, "APP",
             [this] {
                 tapSetting("震动报警");
                 ASSERT_TRUE(tickChannel(AlarmDialogs::kSmsTag));
                 ASSERT_TRUE(dialog()->pressButton("确定"));
                 ASSERT_TRUE(answer("selWXBD", "1"));
             },
             "commZD", "commUpCarID", "par=APP%2CMSG&", [this] { return screen->vibrationAlarmLab()->text(); },
             "APP提醒", "APP、短信"},
            {"listen mode", {}, "",
             [this] {
                 tapSetting("远程监听");
                 answer("selCheckedZD", "0");
                 pick("任意号码监听");
                 ASSERT_TRUE(alert());
                 alert()->pressButton("确定");
             },
             "commJT", "commUpStat", "name=JTMSTWO&", [this] { return screen->monitorModeLab()->text(); }, "关闭监听",
             "任意号码监听"},
            {"work mode of an H1", {{Car::model, "H1"}, {Car::state, "1"}, {Car::ctrl, "4"}}, "",
             [this] {
                 tapSetting("工作模式");
                 screen->btnClickde(32);
                 ASSERT_TRUE(dialog()->pressButton("确定"));
             },
             "commGZ", "commUpStat", "name=GZ&par=3&", [this] { return screen->workingModeLab()->text(); }, "实时定位",
             "1小时更新一次"},
            {"owner number", {}, "",
             [this] {
                 tapSetting("车主号码");
                 screen->dialogs().phoneTf()->setText("13800138000");
                 ASSERT_TRUE(dialog()->pressButton("确定"));
             },
             "commSOS", "commUpTel", "tel=13800138000&", [this] { return screen->phoneNumberLab()->text(); },
             "13900000000", "13800138000"},
        };
    }
    // Carries out `kind`'s command on the device, asleep or not, up to its store's first try.
    void commandTaken(const Kind& kind, bool asleep) {
        replaceScreen();
        CarFields device = kind.device;
        if (asleep) device.emplace_back(Car::carstate, "休眠");
        openAll(awake(device), kind.checked);
        ASSERT_EQ(kind.shown(), kind.before);
        kind.command();
        ASSERT_TRUE(answer(kind.method, "1"));
        if (!asleep) {
            ASSERT_TRUE(answer("selFeedback", "1"));
        }
        ASSERT_EQ(sent(kind.store), 1u);
        EXPECT_NE(query(kind.store).find(kind.stored), std::string::npos) << query(kind.store);
    }
};

// The store is tried again where refused or lost, as the service may take it twice. Taken at
// either try, the user's change stays and is told as done. Failed twice, the row goes back to the
// state the service stores (as the screen opened again shows it) and the user reads that the
// command went out and its state was not saved: never that the command failed.
TEST_F(OrderVCStateStoresTest, ACommandTakenIsToldAsSentWhateverItsStoreDoes) {
    // The store's answer at each try; "" for one lost.
    const std::vector<std::vector<std::string>> tries = {{"1"}, {"0", "1"}, {"", "1"}, {"0", ""}};
    for (const auto& kind : kinds()) {
        for (const bool asleep : {false, true}) {
            for (const auto& answers : tries) {
                std::string at = std::string(kind.name) + (asleep ? ", asleep, store" : ", awake, store");
                for (const auto& result : answers) at += " " + (result.empty() ? std::string("lost") : result);
                commandTaken(kind, asleep);
                const std::string statBefore = screen->car()->get(Car::stat).value_or("");
                for (std::size_t attempt = 0; attempt < answers.size(); ++attempt) {
                    EXPECT_EQ(kind.shown(), kind.after) << at << ": while try " << attempt + 1 << " is out";
                    EXPECT_NE(bannerText(), "发送指令失败，网络通讯异常") << at;
                    ASSERT_EQ(sent(kind.store), attempt + 1) << at;
                    ASSERT_TRUE(answerOrLose(kind.store, answers[attempt])) << at;
                }
                EXPECT_EQ(sent(kind.store), answers.size()) << at << ": no third try";
                const auto stores = http->requestsTo("/" + kind.store + "?");
                EXPECT_EQ(stores.front().query, stores.back().query) << at << ": the same store again";
                EXPECT_FALSE(hudShown()) << at;
                if (answers.back() == "1") {
                    EXPECT_EQ(kind.shown(), kind.after) << at;
                    EXPECT_EQ(bannerText(), asleep ? "命令已保存，唤醒设备后执行" : "更新成功") << at;
                } else {
                    EXPECT_EQ(kind.shown(), kind.before) << at;
                    EXPECT_EQ(bannerText(), "指令已下发，状态保存失败") << at;
                    EXPECT_EQ(screen->car()->get(Car::stat).value_or(""), statBefore) << at;
                }
                EXPECT_EQ(sent(kind.method), 1u) << at << ": the command is not sent again";
            }
        }
    }
}

// The user leaves the screen while a kept cut's store is out and opens the device's screen again:
// the store's second try has the last word. The screen opened meanwhile reads the device again once
// it has answered and shows the state the service ends with; refused, the user is told on the
// screen they are on.
TEST_F(OrderVCStateStoresTest, AStoreThatOutlivesItsScreenIsHeardOnTheScreenOpenedSince) {
    const Kind cut = kinds()[1];
    for (const std::string last : {"0", "1"}) {
        SCOPED_TRACE("second try answered " + last);
        commandTaken(cut, true);
        ASSERT_TRUE(answer(cut.store, "0"));
        ASSERT_EQ(sent(cut.store), 2u);
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        nav->popToRootViewControllerAnimated(false);
        loop->runUntilIdle();
        screen = std::make_shared<OrderVC>();
        openAll(awake({{Car::carstate, "休眠"}}));
        const std::size_t readsBefore = sent("selTerGZ");

        ASSERT_TRUE(answer(cut.store, last));
        EXPECT_EQ(bannerText(), last == "1" ? std::nullopt : std::optional<std::string>("指令已下发，状态保存失败"));
        ASSERT_EQ(sent("selTerGZ"), readsBefore + 1) << "the screen reads the device again";
        const std::string held = last == "1" ? "4194308" : "4194304";
        ASSERT_TRUE(http->answerNewest(
            "/selTerGZ?", {200, "text/xml", "<GPS><result>1</result><item><model>GT02D</model><ctrl>" + std::string(kEveryRow) +
                                         "</ctrl><stat>" + held + "</stat></item></GPS>"}));
        loop->runUntilIdle();
        EXPECT_EQ(cut.shown(), last == "1" ? cut.after : cut.before);
    }
}

}  // namespace
}  // namespace tracker::testing_commands
