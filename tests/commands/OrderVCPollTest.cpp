/*
 * Tests the confirmation poll that follows a command the service has taken. An ask to selFeedback
 * goes out at once and then every six seconds on the manual clock. Three unconfirmed asks resend
 * the command once, and three more give up. A confirmation, a status result, a transport failure,
 * another load or leaving the screen ends the poll early. SetUp leaves each test with a restart
 * taken and its first ask waiting, and reply answers that ask and moves to the next. The tab tests
 * run the same poll in the settings tab of a CustomTabBar.
 */
#include <chrono>
#include <string>
#include <vector>

#include "OrderVCFixture.h"
#include "app/CustomTabBar.h"
#include "app/ScreenRegistry.h"
#include "platform/ui/UiDriver.h"

namespace tracker::testing_commands {
namespace {

using namespace std::chrono_literals;

const CarFields kAwakeRestartable = {{Car::model, "GT02D"}, {Car::carstate, "静止"}};

// A restart on an awake device whose command the service has taken: the first ask is waiting.
class OrderVCPollTest : public OrderVCFixture {
protected:
    // The reads are settled first, so afterwards only the command and then its asks are waiting.
    void SetUp() override {
        open(kAwakeRestartable);
        settleReads();
        restart();
        // Result 1 means the service took the restart, which sends the first ask at once.
        ASSERT_TRUE(answer("commCQ", "1"));
        ASSERT_EQ(sent("selFeedback"), 1u);
    }
    // Answers the waiting ask and moves to the next tick.
    void reply(const std::string& result) {
        ASSERT_TRUE(answer("selFeedback", result));
        // Six seconds is the poll interval, so the next ask goes out.
        loop->advance(6s);
    }
};

TEST_F(OrderVCPollTest, AsksOnceAtTheStartAndEverySixSecondsUnderTheReplyName) {
    // myDictionary holds the reply name that the asks query with.
    EXPECT_EQ(screen->myDictionary().at("name"), "ReStart");
    EXPECT_NE(query("selFeedback").find("cname=ReStart"), std::string::npos);
    EXPECT_TRUE(hudShown());
    loop->advance(6s);
    EXPECT_EQ(sent("selFeedback"), 2u);
}

TEST_F(OrderVCPollTest, AReplyAtTheSecondAskEndsThePoll) {
    reply("0");
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_EQ(bannerText(), "更新成功");
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(screen->isPolling());
    // Thirty seconds span five intervals, and neither an ask nor a resend follows a confirmation.
    loop->advance(30s);
    EXPECT_EQ(sent("selFeedback"), 2u);
    EXPECT_EQ(sent("commCQ"), 1u);
}

TEST_F(OrderVCPollTest, TheThirdUnansweredAskEndsWithAMessageOrOneResend) {
    struct Case {
        std::string third;
        std::optional<std::string> banner;
        std::size_t commands;
    };
    // At the third ask, results 4 and 3 end the poll with their message and no resend, while 0
    // resends the command once.
    for (const Case& c : {Case{"4", "GPS未定位命令延后执行", 1}, Case{"3", "设备已经处于目标状态，无须重复下发指令", 1},
                          Case{"0", std::nullopt, 2}}) {
        // The first case runs on SetUp's restart. The others start a new restart after the
        // previous poll has ended.
        if (c.third != "4") {
            restart();
            ASSERT_TRUE(answer("commCQ", "1"));
        }
        const std::size_t before = sent("commCQ");
        reply("0");
        reply("0");
        if (auto banner = platform::ui::Banner::current()) banner->hide();
        ASSERT_TRUE(answer("selFeedback", c.third));
        EXPECT_EQ(bannerText(), c.banner) << c.third;
        // before is taken after this round's command went out, so a resend makes the difference 1
        // and the total 2.
        EXPECT_EQ(sent("commCQ") - before + 1, c.commands) << c.third;
        EXPECT_EQ(hudShown(), c.commands == 2) << "a resend brings the indicator up again";
        loop->advance(30s);
        // With the resent command still waiting, the poll stays idle, and that command is the only
        // pending request.
        EXPECT_EQ(http->pendingCount(), c.commands == 2 ? 1u : 0u) << "no ask while the poll is stopped";
    }
}

TEST_F(OrderVCPollTest, SixUnansweredAsksResendOnceThenGiveUp) {
    reply("0");
    reply("0");
    ASSERT_TRUE(answer("selFeedback", "0"));
    ASSERT_EQ(sent("commCQ"), 2u) << "the same command again";
    EXPECT_EQ(query("commCQ"), http->requestsTo("/commCQ?").front().query);
    // Taking the resend starts the asks again, beginning with one sent at once.
    ASSERT_TRUE(answer("commCQ", "1"));
    reply("0");
    reply("0");
    ASSERT_TRUE(answer("selFeedback", "0"));
    EXPECT_EQ(bannerText(), "发送指令失败，请稍后再试，或检查终端是否正常");
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(screen->isPolling());
    // Six asks: three for each send.
    EXPECT_EQ(sent("selFeedback"), 6u);
    EXPECT_EQ(sent("commCQ"), 2u);
    // flag() is expected at 2 after the one resend, against 1 in the cases without one.
    EXPECT_EQ(screen->flag(), 2);

    // The next command a user starts is counted from 1 again.
    restart();
    ASSERT_TRUE(answer("commCQ", "1"));
    reply("0");
    reply("0");
    ASSERT_TRUE(answer("selFeedback", "0"));
    // Four commands: the two of the first run, this restart and its resend.
    EXPECT_EQ(sent("commCQ"), 4u) << "resent after three asks, not given up";
}

TEST_F(OrderVCPollTest, ATransportFailureEndsThePollUncounted) {
    // The ask times out instead of coming back unconfirmed.
    ASSERT_TRUE(http->answerPending("/selFeedback?", support::Answer::failing(platform::net::FailureKind::TimedOut)));
    loop->runUntilIdle();
    EXPECT_EQ(bannerText(), "发送指令失败，网络通讯异常");
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(screen->isPolling());
    // flag stays at 1, so the failure leads to no resend.
    EXPECT_EQ(screen->flag(), 1);
    loop->advance(30s);
    EXPECT_EQ(sent("selFeedback"), 1u);
}

TEST_F(OrderVCPollTest, AnAnswerAfterThePollEndedChangesNothing) {
    // Another load through loadDataWithPar ends the poll before its ask is answered.
    screen->loadDataWithPar("", "", "", "", "", "", "wxQRCode");
    EXPECT_FALSE(screen->isPolling());
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_EQ(bannerText(), std::nullopt);
    EXPECT_EQ(screen->flag(), 1);
    // Seven is every request so far, and any ask or resend caused by the late answer would raise
    // it.
    EXPECT_EQ(http->requests().size(), 7u) << "nothing further sent";
}

TEST_F(OrderVCPollTest, LeavingTheStackStopsThePollAndItsIndicator) {
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_FALSE(screen->isPolling());
    EXPECT_FALSE(hudShown());
    // The ask sent before leaving still waits, and its confirmation now shows nothing.
    ASSERT_TRUE(answer("selFeedback", "1"));
    EXPECT_EQ(bannerText(), std::nullopt);

    std::weak_ptr<OrderVC> gone = screen;
    screen.reset();
    loop->advance(30s);
    EXPECT_TRUE(gone.expired()) << "the timer does not keep the screen";
    EXPECT_EQ(sent("selFeedback"), 1u);
}

class OrderVCTabTest : public OrderVCFixture {};

TEST_F(OrderVCTabTest, TheSettingsTabTakesTheContainersDeviceAndItsPollEndsWithTheContainer) {
    registerScreens(platform::ui::controllerRegistry());
    auto car = std::make_shared<Car>(carWith({{Car::model, "GT02D电动车"}, {Car::carstate, "静止"}, {Car::sn, kSn}}));
    auto tabs = std::make_shared<CustomTabBar>(car, "42", std::vector<std::shared_ptr<Car>>{car}, 1);
    nav->pushViewController(tabs, false);
    loop->runUntilIdle();
    // Tag 112 selects the tab whose controller sits at index 2, the settings OrderVC.
    ASSERT_TRUE(platform::ui::UiDriver(window).tapTag(112));
    loop->runUntilIdle();
    auto settings = std::dynamic_pointer_cast<OrderVC>(tabs->viewControllers()[2]);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->car(), car);
    // boundflag is expected at 1, the value the tab bar was built with.
    EXPECT_EQ(settings->boundflag(), 1);
    EXPECT_EQ(settings->tableView()->frame().height, 568 - 64 - 49);

    settings->btnClickde(OrderVC::kRestartButtonTag);
    ASSERT_TRUE(answer("commCQ", "1"));
    ASSERT_TRUE(settings->isPolling());
    // Popping the tab bar, the container, ends its settings tab's poll.
    nav->popViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_FALSE(settings->isPolling());
    EXPECT_FALSE(hudShown());
}

// The power-cut alarm of a 小电驴-like device in the settings tab: switched on, its command taken,
// and then the device never confirms, or an ask is lost. The switch goes back to off and stays
// there when the user comes back to the tab.
TEST_F(OrderVCTabTest, ASwitchWhoseCommandTheDeviceNeverConfirmedGoesBack) {
    registerScreens(platform::ui::controllerRegistry());
    for (const bool lost : {false, true}) {
        auto car = std::make_shared<Car>(carWith(
            {{Car::model, "GT02D电动车"}, {Car::carstate, "静止"}, {Car::sn, kSn}, {Car::ctrl, "3932180"}}));
        auto tabs = std::make_shared<CustomTabBar>(car, "42", std::vector<std::shared_ptr<Car>>{car}, 1);
        nav->pushViewController(tabs, false);
        loop->runUntilIdle();
        platform::ui::UiDriver driver(window);
        ASSERT_TRUE(driver.tapTag(112));
        loop->runUntilIdle();
        auto settings = std::dynamic_pointer_cast<OrderVC>(tabs->viewControllers()[2]);
        ASSERT_TRUE(settings);
        auto table = settings->tableView();
        // The power-cut switch sits in the last command row, and scrolling there builds it.
        table->scrollToRowAtIndexPath({1, table->numberOfRowsInSection(1) - 1});
        table->layoutIfNeeded();
        ASSERT_TRUE(settings->switchDD());
        ASSERT_FALSE(settings->switchDD()->isOn());
        settings->switchDD()->userToggle();
        // The service takes the command, but the device never confirms it.
        ASSERT_TRUE(answer("commDD", "1"));
        if (lost) {
            ASSERT_TRUE(http->answerPending("/selFeedback?",
                                            support::Answer::failing(platform::net::FailureKind::TimedOut)));
            loop->runUntilIdle();
            EXPECT_EQ(bannerText(), "发送指令失败，网络通讯异常");
        } else {
            // Ask 0 is the one already waiting. Asks 1, 2, 4 and 5 follow six-second ticks, and
            // ask 3 goes out at once when the resend is taken.
            for (int ask = 0; ask < 6; ++ask) {
                if (ask == 3) {
                    ASSERT_TRUE(answer("commDD", "1")) << "resent after the third";
                } else if (ask > 0) {
                    loop->advance(6s);
                }
                ASSERT_TRUE(answer("selFeedback", "0")) << ask;
            }
            EXPECT_EQ(bannerText(), "发送指令失败，请稍后再试，或检查终端是否正常");
        }
        EXPECT_FALSE(settings->isPolling());
        EXPECT_FALSE(settings->switchDD()->isOn()) << (lost ? "lost" : "given up");
        // Tag 110 moves to another tab and 112 moves back, so the settings tab appears again.
        ASSERT_TRUE(driver.tapTag(110));
        loop->runUntilIdle();
        ASSERT_TRUE(driver.tapTag(112));
        loop->runUntilIdle();
        // Reloading rebuilds the rows from the screen's state before the switch is checked again.
        table->reloadData();
        table->layoutIfNeeded();
        EXPECT_FALSE(settings->switchDD()->isOn()) << (lost ? "lost" : "given up") << ", after a tab round trip";
        nav->popToRootViewControllerAnimated(false);
        loop->runUntilIdle();
        // Every request left waiting fails and the record is cleared, so the next round starts
        // with none.
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
        }
        loop->runUntilIdle();
        http->clearRequests();
    }
}

}  // namespace
}  // namespace tracker::testing_commands
