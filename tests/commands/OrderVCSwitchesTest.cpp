#include <functional>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"
#include "commands/CommandDelivery.h"

namespace tracker::testing_commands {
namespace {

class OrderVCSwitchesTest : public OrderVCCommandsFixture {
protected:
    struct Step {
        std::string name;
        std::function<void()> act;
        std::string method;
        std::string query;  // without the signature of the sn, which every request carries
        int tags;
    };
    void run(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            const std::size_t before = sent(step.method);
            step.act();
            ASSERT_EQ(sent(step.method), before + 1) << step.name;
            // The parameters go in name order, the signature after "issend".
            std::string expected = step.query;
            expected.insert(expected.find('&'), "&jm=" + GpsApiClient::jmWithFields({kSn}));
            EXPECT_EQ(query(step.method), expected) << step.name;
            EXPECT_EQ(screen->tags(), step.tags) << step.name;
            EXPECT_EQ(screen->flag(), 1) << step.name;
        }
    }
    void confirmCutOff(const std::string& password) {
        ASSERT_TRUE(dialog());
        screen->passwordTf()->setText(password);
        dialog()->pressButton("确定");
    }
    void confirmOwnerNumber(const std::string& number) {
        tapSetting("车主号码");
        ASSERT_TRUE(screen->phoneTf());
        screen->phoneTf()->setText(number);
        dialog()->pressButton("确定");
    }
    const std::string sn = std::string("&sn=") + kSn;
};

TEST_F(OrderVCSwitchesTest, EachSwitchAndDialogSendsItsCommand) {
    openAll(awake());
    screen->vibrationAlarmLab()->setText("APP、微信");
    run({
        {"vibration off", [&] { toggle(screen->switchZD()); }, "commZD", "issend=0&par=APP%2CWX" + sn + "&type=GB", 101},
        {"vibration on", [&] { toggle(screen->switchZD()); }, "commZD", "issend=0&par=APP%2CWX" + sn + "&type=KQ", 100},
        {"power-cut alarm on", [&] { toggle(screen->switchDD()); }, "commDD", "issend=0" + sn + "&type=KQ", 200},
        {"power-cut alarm off", [&] { toggle(screen->switchDD()); }, "commDD", "issend=0" + sn + "&type=GB", 201},
        {"cut-off confirmed",
         [&] {
             toggle(screen->switchDY());
             EXPECT_EQ(sent("commYL"), 0u) << "nothing before the dialog's answer";
             confirmCutOff(kPassword);
         },
         "commYL", "issend=0" + sn + "&type=DY", 3},
        {"remote cut off", [&] { toggle(screen->switchDY()); }, "commYL", "issend=0" + sn + "&type=HF", 4},
        {"sleep on", [&] { toggle(screen->switchSD()); }, "commXM", "issend=0&par=" + sn + "&type=KQ", 300},
        {"sleep off", [&] { toggle(screen->switchSD()); }, "commXM", "issend=0&par=" + sn + "&type=GB", 301},
        {"owner number", [&] { confirmOwnerNumber("13800000000"); }, "commSOS",
         "issend=0" + sn + "&tel=13800000000&type=SZ", OrderVC::kNoSwitchTag},
        {"owner number cleared", [&] { confirmOwnerNumber(""); }, "commSOS", "issend=0" + sn + "&tel=&type=QC",
         OrderVC::kNoSwitchTag},
        {"anyone may listen",
         [&] {
             tapSetting("远程监听");
             pick("任意号码监听");
             ASSERT_TRUE(alert());
             alert()->pressButton("确定");
         },
         "commJT", "issend=0" + sn + "&type=MSTWO", OrderVC::kNoSwitchTag},
    });
    EXPECT_EQ(screen->markPhoneStr(), "");
    EXPECT_EQ(screen->pending().types, "GB");
}

TEST_F(OrderVCSwitchesTest, OwnerNumberTypeAndTheSleepButtonFollowTheModel) {
    openAll({{Car::model, "KV203"}, {Car::carstate, "静止"}, {Car::ctrl, "4"}});
    run({{"KV203 owner number", [&] { confirmOwnerNumber("13800000000"); }, "commSOS",
          "issend=0" + sn + "&tel=13800000000&type=SZ203", OrderVC::kNoSwitchTag}});
    EXPECT_EQ(screen->markPhoneStr(), "13800000000");
}

TEST_F(OrderVCSwitchesTest, TheZA03DSleepButtonSendsTheModeChosenOnItsRow) {
    openAll({{Car::model, "ZA03D"}, {Car::carstate, "静止"}, {Car::ctrl, "16"}});
    screen->btnClickde(OrderVC::kSleepButtonTag);
    EXPECT_EQ(bannerText(), "请先选择休眠模式");
    EXPECT_EQ(sent("commXM"), 0u);
    tapSetting("休眠省电");
    pick("一般休眠");
    EXPECT_EQ(screen->dormancyModelLab()->text(), "一般休眠");
    EXPECT_FALSE(screen->pickview()->superview()) << "the picker is taken away";
    EXPECT_EQ(sent("commXM"), 0u) << "the picker only sets the row";
    run({{"ZA03D sleep", [&] { screen->btnClickde(OrderVC::kSleepButtonTag); }, "commXM",
          "issend=0&par=1" + sn + "&type=SZ", 350}});
}

TEST_F(OrderVCSwitchesTest, WorkModesAndTheScheduleSendTheirModeAndTime) {
    openAll({{Car::model, "H1"}, {Car::carstate, "静止"}, {Car::state, "0"}});
    const std::string issend = "issend=" + CommandDelivery::judgeIssend(*screen->car(), "commGZ");
    auto choose = [&](int option) {
        tapSetting("工作模式");
        screen->btnClickde(option);
        dialog()->pressButton("确定");
    };
    run({
        {"6 hours", [&] { choose(34); }, "commGZ", issend + "&mode=3" + sn + "&time=6", OrderVC::kNoSwitchTag},
        {"real time", [&] { choose(31); }, "commGZ", issend + "&mode=1" + sn + "&time=", OrderVC::kNoSwitchTag},
    });
}

TEST_F(OrderVCSwitchesTest, TheScheduleSendsTheSetOfTheChosenButton) {
    openAll({{Car::model, "ZE03Dudiz"}, {Car::carstate, "静止"}, {Car::state, "2"}});
    const std::string issend = "issend=" + CommandDelivery::judgeIssend(*screen->car(), "commGZ");
    auto choose = [&](int button, int segment) {
        tapSetting("工作模式");
        ASSERT_TRUE(screen->threeDayView());
        screen->newWorkClick(button);
        screen->threeDayView()->JinjiOrQianfu()->userSelectSegment(segment);
        dialog()->pressButton("确定");
    };
    run({
        {"30 minutes", [&] { choose(53, 0); }, "commGZ", issend + "&mode=1" + sn + "&time=30", OrderVC::kNoSwitchTag},
        {"72 hours", [&] { choose(61, 1); }, "commGZ", issend + "&mode=2" + sn + "&time=72", OrderVC::kNoSwitchTag},
        {"minutes with the hours shown", [&] { choose(53, 1); }, "commGZ", issend + "&mode=1" + sn + "&time=30",
         OrderVC::kNoSwitchTag},
    });
    tapSetting("工作模式");
    dialog()->pressButton("确定");
    EXPECT_EQ(bannerText(), "请选择工作模式") << "a timing text of the device that matches no button";
    EXPECT_EQ(sent("commGZ"), 3u);
}

TEST_F(OrderVCSwitchesTest, TheVibrationRowComesBackAtItsPlaceAndNeverTwice) {
    struct Case {
        const char* name;
        CarFields device;
        bool shownAtLoad;
    };
    const std::vector<Case> cases = {
        {"shown and on", awake(), true},
        {"hidden and off", awake({{Car::stat, "0"}}), false},
        {"shown for a model without the vibration bit", awake({{Car::ctrl, "3932164"}, {Car::stat, "0"}}), true},
    };
    for (const auto& c : cases) {
        screen = std::make_shared<OrderVC>();
        openAll(c.device);
        const std::vector<std::string> full = {"车主号码", "远程监听", "震动报警", "提醒方式", "围栏报警", "区域报警"};
        EXPECT_EQ(vibrationRowShown(), c.shownAtLoad) << c.name;
        auto toggleTo = [&](bool on) {
            if (screen->switchZD()->isOn() != on) toggle(screen->switchZD());
        };
        toggleTo(true);
        EXPECT_EQ(screen->setupArr(), full) << c.name;
        toggleTo(false);
        EXPECT_FALSE(vibrationRowShown()) << c.name;
        toggleTo(true);
        EXPECT_EQ(screen->setupArr(), full) << c.name;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(full.size())) << c.name;
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(OrderVCSwitchesTest, ASwitchWhoseCommandFailedGoesBack) {
    struct Case {
        const char* name;
        const std::shared_ptr<platform::ui::Switch>& (OrderVC::*control)() const;
        std::string method;
        std::string result;  // "" for a transport failure
        std::string banner;
    };
    const std::vector<Case> cases = {
        {"vibration", &OrderVC::switchZD, "commZD", "0", "发送指令失败，网络通讯异常"},
        {"vibration, transport", &OrderVC::switchZD, "commZD", "", "发送指令失败，网络通讯异常"},
        {"power-cut alarm", &OrderVC::switchDD, "commDD", "0", "更新失败，网络通讯异常"},
        {"power-cut alarm, other", &OrderVC::switchDD, "commDD", "5", "发送指令失败，网络通讯异常"},
        {"remote cut", &OrderVC::switchDY, "commYL", "0", "发送指令失败，网络通讯异常"},
        {"sleep", &OrderVC::switchSD, "commXM", "2", "发送指令失败，网络通讯异常"},
    };
    openAll(awake());
    for (const auto& c : cases) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto control = (screen.get()->*c.control)();
            const bool was = control->isOn();
            const bool rowWas = vibrationRowShown();
            toggle(control);
            if (c.method == "commYL" && control->isOn()) confirmCutOff(kPassword);
            if (c.result.empty()) {
                ASSERT_TRUE(http->answerPending("/" + c.method + "?",
                                                support::Answer::failing(platform::net::FailureKind::TimedOut)));
                loop->runUntilIdle();
            } else {
                ASSERT_TRUE(answer(c.method, c.result)) << c.name;
            }
            EXPECT_EQ(bannerText(), c.banner) << c.name;
            EXPECT_EQ(control->isOn(), was) << c.name << " from " << was;
            EXPECT_EQ(vibrationRowShown(), rowWas) << c.name << " from " << was;
            EXPECT_FALSE(hudShown()) << c.name;
            if (pass == 0) {  // the other direction: switch it over for real first
                toggle(control);
                if (c.method == "commYL" && control->isOn()) confirmCutOff(kPassword);
                answer(c.method, "1");
                http->answerPending("/selFeedback?", {200, "text/xml", "<GPS><result>1</result></GPS>"});
                loop->runUntilIdle();
                while (http->answerPending("", {200, "text/xml", "<GPS><result>1</result></GPS>"})) loop->runUntilIdle();
            }
        }
    }
}

}  // namespace
}  // namespace tracker::testing_commands
