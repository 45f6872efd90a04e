#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ReorderSessionFixture.h"
#include "devices/EditMessageViewController.h"

namespace tracker::testing {
namespace {

// 小电驴's device tab and settings tab: an edit accepted on one and the saves of the other, and
// two edits in quick succession, under the stand-in's jitter.
class ReorderDeviceSession : public ReorderSession {
protected:
    static constexpr const char* kSn = "868120001000003";
    static constexpr const char* kTid = "3";

    std::string held(const char* tag) const {
        for (const auto& [name, value] : service.deviceFields(kSn)) {
            if (name == tag) return value;
        }
        return "";
    }
    void openXiaoDianLv() {
        logIn();
        command("row 小电驴");
        wait(2);
    }
    void storeAContact(const std::string& tel) {
        command("row 提醒方式");
        command("type 手机号码 " + tel);
        command("alert 确定");
        wait(2);
        if (!stuck()) {
            EXPECT_EQ(service.alarmsOf(kTid).tel, tel) << transcript.str();
        }
    }
    void rename(const std::string& to) {
        command("tap 编辑");
        wait(1);
        command("type 设备名称 " + to);
        command("tap 保存");
        command("alert 确定");
    }
};

// The owner number stored (its answer re-reads the device on the settings tab), the device
// renamed on the device tab, then a contact, a limit and an area saved on the settings tab: they
// all name the device as it is now called.
TEST_P(ReorderDeviceSession, RenamedOnTheDeviceTabThenAlarmSavesOnTheSettingsTab) {
    openXiaoDianLv();
    auto name = watch("the device name", {"remindME", "upOrAddCS", "upOrAddQY", "upTerInfo"}, "tname",
                      [this] { return held("tname"); });
    auto owner = watch("the owner number", {"commSOS", "commUpTel"}, "tel", [this] { return held("sosnumber"); });
    auto contact = watch("the alarm contact", {"remindME"}, "tel", [this] { return service.alarmsOf(kTid).tel; });
    auto speed = watch("the speed limit", {"upOrAddCS"}, "spe", [this] { return service.alarmsOf(kTid).spe; });
    command("tap #112");
    wait(1);
    command("row 0.0");
    choose(owner, "13800138000");
    command("type #10002 13800138000");
    command("alert 确定");
    wait(20);
    command("tap #113");
    wait(1);
    choose(name, "小电驴新");
    rename("小电驴新");
    wait(3);
    command("tap #112");
    command("row 提醒方式");
    choose(contact, "13900139000");
    command("type 手机号码 13900139000");
    command("alert 确定");
    wait(2);
    command("tap #5");
    choose(speed, "40");
    command("type 超速速度 40");
    command("alert 确定");
    wait(2);
    command("row 区域报警");
    command("pick 北京");
    wait(3);

    EXPECT_EQ(held("tname"), "小电驴新") << transcript.str();
    EXPECT_EQ(held("sosnumber"), "13800138000") << transcript.str();
    EXPECT_EQ(service.alarmsOf(kTid).tel, "13900139000") << transcript.str();
    EXPECT_EQ(service.alarmsOf(kTid).spe, "40") << transcript.str();
    EXPECT_EQ(service.alarmsOf(kTid).platename.rfind("北京", 0), 0u) << transcript.str();
    expectEveryScreenShows(held("tname"), Opens::TabContainer);
    wait(1);
    expectShown("40km/h", "the reopened settings tab shows the held limit");
    expectShown("13800138000", "the reopened settings tab shows the held owner number");
}

// Two edits of the device saved in quick succession: the service keeps the later, and the tab
// shows it.
TEST_P(ReorderDeviceSession, EditedTwiceInQuickSuccession) {
    openXiaoDianLv();
    auto name = watch("the device name", {"upTerInfo"}, "tname", [this] { return held("tname"); });
    command("tap #113");
    wait(1);
    choose(name, "小电驴一");
    rename("小电驴一");
    // The edit screen stays until the answer comes; should it have come already, the user opens it again.
    if (!std::dynamic_pointer_cast<EditMessageViewController>(top())) {
        command("tap 编辑");
        wait(1);
    }
    choose(name, "小电驴二");
    command("type 设备名称 小电驴二");
    command("tap 保存");
    command("alert 确定");
    wait(3);

    EXPECT_EQ(held("tname"), "小电驴二") << "the service keeps the user's last name\n" << transcript.str();
    expectEveryScreenShows(held("tname"), Opens::TabContainer);
}

// How the user leaves the device tab while a rename is on its way.
enum class LeftFor { TheList, ASearch, TheSettingsTab };

// 小电驴 renamed on the device tab, and the tab left at once while the save is on its way: for the
// list, for a search under the old name, or for the settings tab, as the seed picks. Once the
// rename is taken, the screen the user is on shows it, an alarm contact stored from there names
// the device by it, and so does every screen that shows the device.
TEST_P(ReorderDeviceSession, RenamedThenLeftWhileTheSaveIsOut) {
    const auto leftFor = static_cast<LeftFor>(GetParam() % 3);
    constexpr std::array<const char*, 3> kWays{"left for the list", "left for a search", "left for the settings tab"};
    SCOPED_TRACE(kWays[GetParam() % 3]);
    openXiaoDianLv();
    auto name = watch("the device name", {"remindME", "upOrAddCS", "upOrAddQY", "upTerInfo"}, "tname",
                      [this] { return held("tname"); });
    command("tap #113");
    wait(1);
    choose(name, "小电驴乙");
    // The save takes longer than the user's way out (the device tab's read, at most the
    // jitter): it is still on its way when the user arrives, and it and the reads of the
    // screen arrived at reach the service in either order.
    answerAs("--delay", "upTerInfo#1=600");
    rename("小电驴乙");
    switch (leftFor) {
        case LeftFor::TheList:
            leaveForTheList();
            break;
        case LeftFor::ASearch:
            leaveForTheList();
            command("type 请输入终端名 小电驴");
            command("tap #1100");
            break;
        case LeftFor::TheSettingsTab:
            // The edit screen is there until its answer comes.
            if (std::dynamic_pointer_cast<EditMessageViewController>(top())) command("back");
            untilUncovered();
            command("tap #112");
            break;
    }
    wait(2);
    EXPECT_EQ(held("tname"), "小电驴乙") << transcript.str();
    if (leftFor != LeftFor::TheSettingsTab) {
        expectShown("| 小电驴乙 |", "the rows left open show the name the service took meanwhile");
        // Should the row still read the old name, the user opens the device from it all the same.
        command(shown().find("| 小电驴乙 |") != std::string::npos ? "row 小电驴乙" : "row 小电驴");
        wait(2);
        command("tap #112");
        wait(1);
    }
    storeAContact("13900139000");
    expectEveryScreenShows(held("tname"), Opens::TabContainer);
    storeAContact("13700137000");
}

// 小电驴 renamed, and while the rename is on its way a contact stored on the settings tab; the
// service refuses the rename. The contact's save names the device as the service holds it, so the
// alarm record keeps the name the device has.
TEST_P(ReorderDeviceSession, RenameRefusedWhileAContactIsStored) {
    openXiaoDianLv();
    auto name = watch("the device name", {"remindME", "upTerInfo"}, "tname", [this] { return held("tname"); });
    command("tap #113");
    wait(1);
    answerAs("--delay", "upTerInfo#1=600");
    answerAs("--fail", "upTerInfo#1=3");
    choose(name, "小电驴乙");
    rename("小电驴乙");
    // The edit screen is there until its answer comes.
    if (std::dynamic_pointer_cast<EditMessageViewController>(top())) command("back");
    untilUncovered();
    command("tap #112");
    storeAContact("13900139000");
    EXPECT_EQ(held("tname"), "小电驴") << transcript.str();
    EXPECT_EQ(service.alarmsOf(kTid).tname, "小电驴") << "the alarm record keeps the device's name\n"
                                                      << transcript.str();
    expectEveryScreenShows(held("tname"), Opens::TabContainer);
}

// The device transferred to a sub-account from its tracking tab: the service moves it, and
// neither the list nor a search shows it.
TEST_P(ReorderDeviceSession, TransferredToASubAccount) {
    openXiaoDianLv();
    auto receiver = watch("the receiving account", {"upTerChange"}, "vip_id", [] { return std::string("1003"); });
    command("tap 设备转移");
    wait(2);
    command("tap 请选择");
    choose(receiver, "1003");
    command("tap 转移");
    command("alert 确定");
    wait(2);

    EXPECT_EQ(held("parent"), "demo_shop") << "the sub-account chosen holds the device\n" << transcript.str();
    expectNoListShows("小电驴");
}

// A new account registered and logged in, and a stock device bound to it under a name: the service
// holds the account and the device, and the list shows it.
TEST_P(ReorderDeviceSession, RegisteredThenADeviceBound) {
    constexpr const char* kStock = "868120009000001";
    const auto stockHeld = [this](const char* tag) {
        for (const auto& [name, value] : service.deviceFields(kStock)) {
            if (name == tag) return value;
        }
        return std::string();
    };
    command("tap 注册45.png");
    command("type 账号名称 新用户_01");
    command("type 账号密码： abc.123");
    command("type 确认密码 abc.123");
    command("type 联系电话 0574-83033377");
    command("tap 下一步");
    wait(2);
    logIn("新用户_01", "abc.123");
    command("alert 暂不绑定");
    auto name = watch("the bound device's name", {"addter"}, "tname", [&] { return stockHeld("tname"); });
    command("tap #4");
    command("type 扫一扫添加或手动输入IMEI编号 " + std::string(kStock));
    choose(name, "新车一号");
    command("type 请输入设备名称:可用车牌号 新车一号");
    command("tap 完成");
    wait(1);
    command("alert 确定");
    wait(1);

    EXPECT_EQ(stockHeld("tname"), "新车一号") << transcript.str();
    EXPECT_EQ(stockHeld("parent"), "新用户_01") << transcript.str();
    expectShown("新车一号", "the list shows the bound device");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderDeviceSession, ::testing::ValuesIn(reorderSeeds()), seedName);

}  // namespace
}  // namespace tracker::testing
