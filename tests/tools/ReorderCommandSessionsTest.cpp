#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "ReorderSessionFixture.h"

namespace tracker::testing {
namespace {

// Commands of the settings tab whose stores and re-reads are in flight together under the
// stand-in's jitter.
class ReorderCommandSession : public ReorderSession {
protected:
    std::string held(const char* sn, const char* tag) const {
        for (const auto& [name, value] : service.deviceFields(sn)) {
            if (name == tag) return value;
        }
        return "";
    }
    long long heldStat(const char* sn) const {
        const std::string stat = held(sn, "stat");
        long long bits = 0;
        std::from_chars(stat.data(), stat.data() + stat.size(), bits);
        return bits;
    }
    std::size_t received(const std::string& method) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/gpsAPI.asmx/" + method ? 1 : 0;
        return count;
    }
    bool bannerSays(const std::string& text) const { return bannerText() == text; }
    // Opens a device of the list by its name, on its settings tab.
    void openSettingsTab(const std::string& name) {
        command("row " + name);
        wait(1);
        command("tap #112");
        wait(1);
    }
    // Leaves for the device list and opens the settings tab again: it reads everything anew.
    void reopenSettingsTab(const std::string& name) {
        command("tap 返回");
        wait(1);
        openSettingsTab(name);
    }
};

// 雅迪电动车 (awake, alarm channels): the APP channel chosen and the vibration alarm switched on;
// the row tapped, which reads the channels, while the channel store is on its way; then the
// alarm switched off and on again.
TEST_P(ReorderCommandSession, ChannelChosenThenReadWhileItsStoreIsOnItsWay) {
    constexpr const char* kSn = "868120001000005";
    logIn();
    command("type 请输入终端名 雅迪");
    command("tap #1100");
    wait(2);
    openSettingsTab("雅迪电动车");
    auto channels = watch("the alarm channels", {"commZD", "commUpCarID"}, "par", [this] { return held(kSn, "checked"); });
    command("row 0.0");
    command("tap #21");
    command("alert 确定");
    choose(channels, "APP");
    command("tap #1");
    wait(11);
    // The device's reply comes at the next ask; its stores go out, and the row is tapped at once.
    tick(1);
    until([this] { return received("commUpCarID") > 0; }, "the channel store");
    command("row 0.1");
    command("alert 取消");
    wait(8);
    command("tap #1");
    wait(14);
    command("tap #1");
    wait(14);

    EXPECT_EQ(heldStat(kSn) & 0x20000, 0x20000) << "the alarm is on as the user last set it\n" << transcript.str();
    EXPECT_EQ(held(kSn, "checked"), "APP") << "the APP channel is the user's choice\n" << transcript.str();
    reopenSettingsTab("雅迪电动车");
    // The device's capability bits leave its switch off on opening; its settings row is there when
    // the alarm is on, and shows the channel.
    expectShown("row 0.0: 震动报警 | APP提醒", "the reopened settings row shows the held alarm and channel");
}

// 摩托车 (offline, H1): one hour chosen; the dialog opened again as soon as the command is kept,
// while the device's re-read is on its way, and confirmed as it stands.
TEST_P(ReorderCommandSession, WorkModeSavedThenTheDialogReopenedAndConfirmed) {
    constexpr const char* kSn = "868120001000008";
    logIn();
    command("row 摩托车");
    wait(2);
    command("tap @orderButton");
    wait(2);
    auto mode = watch("the work mode", {"commGZ"}, "mode", [this] { return held(kSn, "commstate"); });
    auto hours = watch("the hours between updates", {"commGZ"}, "time", [this] { return held(kSn, "gztime"); });
    command("row 工作模式");
    choose(mode, "3");
    choose(hours, "1");
    command("tap #32");
    command("alert 确定");
    until([this] { return bannerSays("命令已保存，唤醒设备后执行"); }, "the kept command's banner");
    command("row 工作模式");
    command("alert 确定");
    wait(2);

    EXPECT_EQ(held(kSn, "commstate"), "3") << "an update every hour, as the user last saved\n" << transcript.str();
    EXPECT_EQ(held(kSn, "gztime"), "1") << transcript.str();
    expectShown("1小时更新一次", "the work mode row shows the held mode");
    command("row 工作模式");
    expectShown("image: checkbox_on.png\nlabel: 1小时更新一次", "the reopened dialog has the held mode checked");
    command("alert 取消");
}

// 绿源电动车 (offline, every command): each command is kept and its state stored at once, and the
// next command goes out while that store is on its way: the listen mode chosen twice, the
// power-cut alarm switched on and off, the remote cut switched on.
TEST_P(ReorderCommandSession, KeptCommandsOneAfterAnother) {
    constexpr const char* kSn = "868120001000004";
    logIn();
    openSettingsTab("绿源电动车");
    std::size_t stores = 0;
    const auto untilStored = [&](const std::string& what) {
        ++stores;
        until([&] { return received("commUpStat") >= stores; }, what);
    };
    command("row 远程监听");
    command("pick 任意号码监听");
    command("alert 确定");
    untilStored("the first listen mode's store");
    command("row 远程监听");
    command("pick 仅车主号码监听");
    command("alert 确定");
    untilStored("the second listen mode's store");
    command("tap #2");
    untilStored("the power-cut alarm's store");
    command("tap #2");
    untilStored("the power-cut alarm's second store");
    command("tap #3");
    command("type #10001 demo123");
    command("alert 确定");
    wait(2);

    const long long stat = heldStat(kSn);
    EXPECT_EQ(stat & 0x300000, 0x100000) << "only the owner may listen, as last chosen\n" << transcript.str();
    EXPECT_EQ(stat & 0x40000, 0) << "the power-cut alarm is off, as last set\n" << transcript.str();
    EXPECT_EQ(stat & 0x4, 0x4) << "the cut is on\n" << transcript.str();
    reopenSettingsTab("绿源电动车");
    expectShown("远程监听 | 仅车主号码监听", "the reopened listen row shows the held mode");
    expectShown("<off #2>", "the reopened power-cut switch shows the held alarm");
    expectShown("<on #3>", "the reopened cut switch shows the held cut");
}

// 绿源电动车 (offline): the remote cut, which the service keeps for when the device wakes, switched
// on while its state store is refused once, off while it is lost on the way back once, and on
// again while it is refused every time. The user is never told that a command the service took
// failed, and the reopened switch shows the cut as the service holds it.
TEST_P(ReorderCommandSession, KeptCutWhileItsStateStoreFails) {
    constexpr const char* kSn = "868120001000004";
    // A store the service refused or lost is sent once more: each of the first two fails once.
    answerAs("--fail", "commUpStat#1=0");
    answerAs("--fail", "commUpStat#3=drop");
    logIn();
    openSettingsTab("绿源电动车");
    const auto cut = [&](const std::string& how) {
        const std::size_t from = transcript.str().size();
        command("tap #3");
        // Switching the cut on asks for the password; switching it off does not.
        if (shown().find("#10001") != std::string::npos) {
            command("type #10001 demo123");
            command("alert 确定");
        }
        wait(2);
        EXPECT_EQ(transcript.str().find("发送指令失败，网络通讯异常", from), std::string::npos)
            << "the service took the cut switched " << how << ": it is not told as failed\n"
            << transcript.str();
    };
    cut("on, its store refused once");
    EXPECT_EQ(heldStat(kSn) & 0x4, 0x4) << "the store sent again is taken\n" << transcript.str();
    cut("off, its store lost once");
    EXPECT_EQ(heldStat(kSn) & 0x4, 0) << transcript.str();
    answerAs("--fail", "commUpStat=0");
    cut("on, its store refused every time");

    reopenSettingsTab("绿源电动车");
    expectShown(heldStat(kSn) & 0x4 ? "<on #3>" : "<off #3>", "the reopened cut switch shows the held cut");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderCommandSession, ::testing::ValuesIn(reorderSeeds()), seedName);

}  // namespace
}  // namespace tracker::testing
