#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrderVCCommandsFixture.h"

namespace tracker::testing_commands {
namespace {

// A switch's command taken by an awake device (its reply in) or kept for a dormant one, and then
// the store of its state on the service, which the switch's row is read from.
class OrderVCStateStoresTest : public OrderVCCommandsFixture {
protected:
    struct Switched {
        const char* name;
        CarFields device;
        std::string checked;
        std::function<std::shared_ptr<platform::ui::Switch>()> view;
        std::string method, state;
    };
    std::vector<Switched> switches() {
        return {
            {"power-cut alarm on", awake(), "", [this] { return screen->switchDD(); }, "commDD", "DDKQ"},
            {"vibration off",
             {{Car::model, "RI02D电动车"}, {Car::carstate, "静止"}, {Car::ctrl, "262164"}, {Car::stat, "131072"}},
             "APP", [this] { return screen->switchZD(); }, "commZD", "ZDGB"},
        };
    }
    // Switches `switched` over on the device, asleep or not, up to its state store.
    void switchOver(const Switched& switched, bool asleep) {
        replaceScreen();
        CarFields device = switched.device;
        if (asleep) device.emplace_back(Car::carstate, "休眠");
        openAll(awake(device), switched.checked);
        auto view = switched.view();
        ASSERT_TRUE(view);
        wasOn = view->isOn();
        toggle(view);
        ASSERT_TRUE(answer(switched.method, "1"));
        if (!asleep) {
            ASSERT_TRUE(answer("selFeedback", "1"));
        }
        ASSERT_EQ(sent("commUpStat"), 1u);
        EXPECT_NE(query("commUpStat").find("name=" + switched.state + "&"), std::string::npos) << query("commUpStat");
        EXPECT_FALSE(hudShown());
    }

    bool wasOn = false;
};

// Taken, the switch stays and the user is told so once the state is stored; refused or lost, it
// goes back to what the service holds and the user is told.
TEST_F(OrderVCStateStoresTest, ASwitchStaysTheUsersChangeUntilItsStateIsStored) {
    for (const auto& switched : switches()) {
        for (const bool asleep : {false, true}) {
            for (const std::string result : {"1", "0", ""}) {
                const std::string at = std::string(switched.name) + (asleep ? ", asleep" : ", awake") + ", store " +
                                       (result.empty() ? "lost" : result);
                switchOver(switched, asleep);
                EXPECT_NE(switched.view()->isOn(), wasOn) << at;
                ASSERT_TRUE(answerOrLose("commUpStat", result)) << at;
                const bool taken = result == "1";
                EXPECT_EQ(switched.view()->isOn(), taken ? !wasOn : wasOn) << at;
                EXPECT_EQ(bannerText(), !taken    ? "发送指令失败，网络通讯异常"
                                        : asleep ? "命令已保存，唤醒设备后执行"
                                                 : "更新成功")
                    << at;
            }
        }
    }
}

}  // namespace
}  // namespace tracker::testing_commands
