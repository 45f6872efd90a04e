#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ReorderSessionFixture.h"
#include "platform/net/CurlHttp.h"
#include "devices/EditMessageViewController.h"
#include "shell/InputLines.h"
#include "shell/ProgramEnd.h"
#include "shell/ShellSession.h"
#include "support/ProgramEndInput.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// A field of a device or fence record the stand-in holds; empty where it holds none.
std::string heldField(const standin::DeviceFields& fields, const std::string& tag) {
    for (const auto& [name, value] : fields) {
        if (name == tag) return value;
    }
    return "";
}

// Sessions that end while a save waits behind another or is on its way: with quit, the end of the
// input or SIGTERM. The service is read back afterwards: it holds the user's last choice. The
// first save's answer is held until the end has said what it waits for, so the second save still
// waits (or, once the first was let answer before the end, is on its way) when the end comes.
class ReorderEndSession : public ReorderSession {
protected:
    enum class Ending { quit, endOfInput, sigterm };

    // Ends the program as the user does; the end says what it waits for, and then `first` lets
    // its held answer go.
    void endBy(Ending ending, const std::shared_ptr<standin::AnswerGate>& first, int status = 0) {
        support::InputPipe input;
        shell::InputLines lines(input.reading());
        support::FlushHookBuffer said;
        std::ostream out(&said);
        // As long as the program's default request deadline: a poll's reply takes a few asks.
        shell::ProgramEnd end(*loop, out, std::chrono::seconds(30), manualShellWait());
        shell::ShellSession session(shell, lines, end);
        switch (ending) {
            case Ending::quit: input.write("quit\n"); break;
            case Ending::endOfInput: input.closeWriting(); break;
            case Ending::sigterm: std::raise(SIGTERM); break;
        }
        said.onFlush = [first] {
            if (first) first->release();
        };
        EXPECT_EQ(session.runScript(), status) << said.str();
        ended = said.str();
        transcript << ended;
        // An end that waited for nothing says nothing.
        if (status == 0 && !ended.empty()) {
            EXPECT_NE(ended.find("ending: the service took every change"), std::string::npos) << transcript.str();
        }
    }
    std::string held(const std::string& sn, const std::string& tag) const { return heldField(service.deviceFields(sn), tag); }
    std::size_t received(const std::string& method) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path.ends_with("/" + method) ? 1 : 0;
        return count;
    }

    // 宝马X5's fence alarm switch on its command screen, with a contact stored for it to reach.
    void openTheFenceAlarm() {
        logIn();
        command("row 宝马X5");
        wait(2);
        command("tap @orderButton");
        wait(2);
        command("row 0.1");
        command("type 手机号码 13800138000");
        command("alert 确定");
        wait(2);
    }
    std::string alarmHeld() const { return heldField(service.fenceOf("2").value_or(standin::DemoFence{}), "aco"); }

    // 小电驴's edit screen, from its device tab.
    static constexpr const char* kSn = "868120001000003";
    void openTheEditScreen() {
        logIn();
        command("row 小电驴");
        wait(2);
        command("tap #113");
        wait(1);
        command("tap 编辑");
        wait(1);
    }
    void rename(const std::string& to) {
        command("type 设备名称 " + to);
        command("tap 保存");
        command("alert 确定");
    }
    std::string nameHeld() const { return heldField(service.deviceFields(kSn), "tname"); }

    // Two saves of one record: the first is held at the service; the second is made while it is,
    // and, when `secondOut`, the first answers and the second goes out before the program ends.
    // Returns the gate that holds the save out when the end comes.
    std::shared_ptr<standin::AnswerGate> saveTwice(const std::string& method, const std::function<void()>& first,
                                                   const std::function<void()>& second, bool secondOut) {
        auto held = holdNext(method);
        first();
        until([&] { return held->holding(); }, "the first save at the service");
        if (!secondOut) {
            second();
            return held;
        }
        auto next = holdNext(method);
        second();
        held->release();
        until([&] { return next->holding(); }, "the second save at the service");
        return next;
    }

    std::string ended;
};

class ReorderEndAlarmSession : public ReorderEndSession {
protected:
    void tapTwiceThenEnd(Ending ending, bool secondOut) {
        openTheFenceAlarm();
        auto alarm = watch("the fence alarm", {"upBtnWL", "upWL"}, "aco", [this] { return alarmHeld(); });
        ASSERT_EQ(alarmHeld(), "1");
        auto out = saveTwice(
            "upBtnWL",
            [&] {
                choose(alarm, "0");
                command("tap #6");
            },
            [&] {
                choose(alarm, "1");
                command("tap #6");
            },
            secondOut);
        endBy(ending, out);
        EXPECT_NE(ended.find(std::string("  宝马X5: fence alarm on (") + (secondOut ? "on its way" : "waiting its turn")),
                  std::string::npos)
            << ended;
        EXPECT_EQ(alarmHeld(), "1") << "the service keeps the user's last choice\n" << transcript.str();
    }
};

// The fence alarm switched off and on again, and the program ended while the switch-off's answer
// is held, its switch-on waiting; or after it answered, the switch-on on its way.
TEST_P(ReorderEndAlarmSession, TappedTwiceThenQuitWhileTheSecondWaits) { tapTwiceThenEnd(Ending::quit, false); }
TEST_P(ReorderEndAlarmSession, TappedTwiceThenSigtermWhileTheSecondIsOut) { tapTwiceThenEnd(Ending::sigterm, true); }

// The switch-off held, the switch-on refused once it goes out at the end: the end names the
// refused choice, and the program ends with status 1.
TEST_P(ReorderEndAlarmSession, TheLastSaveRefusedAtTheEndIsNamed) {
    service.answers().add({.method = "upBtnWL", .call = 2, .action = standin::AnswerRule::Action::Answer, .code = "0"});
    openTheFenceAlarm();
    auto first = holdNext("upBtnWL");
    command("tap #6");
    until([&] { return first->holding(); }, "the switch-off at the service");
    command("tap #6");
    endBy(Ending::quit, first, 1);
    EXPECT_NE(ended.find("ending; the service may not hold:\n  宝马X5: fence alarm on (refused)\n"), std::string::npos)
        << ended;
    EXPECT_EQ(alarmHeld(), "0") << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderEndAlarmSession, ::testing::ValuesIn(reorderSeeds()), seedName);

// Changes whose first step waits when the program ends: a read that decides the save, a transfer
// on its way, a command's poll for the device's reply. The end waits for each to its last step.
class ReorderEndChangeSession : public ReorderEndSession {};

// The contact stored while the read that decides add or update is held.
TEST_P(ReorderEndChangeSession, AContactSavedWhileItsReadIsOutThenQuit) {
    logIn();
    command("row 小电驴");
    wait(2);
    auto read = holdNext("selCS");
    command("tap #112");
    until([&] { return read->holding(); }, "the read of the alarm record at the service");
    command("row 提醒方式");
    command("type 手机号码 13900139000");
    command("alert 确定");
    endBy(Ending::quit, read);
    EXPECT_NE(ended.find("小电驴: alarm contact (waiting its turn)"), std::string::npos) << ended;
    EXPECT_EQ(service.alarmsOf("3").tel, "13900139000") << transcript.str();
}

// 小电驴 transferred to a sub-account, the program ended while the transfer is held.
TEST_P(ReorderEndChangeSession, ATransferOnItsWayThenQuit) {
    logIn();
    command("row 小电驴");
    wait(2);
    auto receiver = watch("the receiving account", {"upTerChange"}, "vip_id", [] { return std::string("1003"); });
    command("tap 设备转移");
    wait(2);
    command("tap 请选择");
    choose(receiver, "1003");
    auto transfer = holdNext("upTerChange");
    command("tap 转移");
    command("alert 确定");
    until([&] { return transfer->holding(); }, "the transfer at the service");
    endBy(Ending::quit, transfer);
    EXPECT_NE(ended.find("device transfer (on its way)"), std::string::npos) << ended;
    EXPECT_EQ(held(kSn, "parent"), "demo_shop") << "the sub-account holds the device\n" << transcript.str();
}

// 小电驴 (awake): the remote cut taken, the program ended while its reply is polled for; the
// state store follows the reply at the end.
TEST_P(ReorderEndChangeSession, ACommandEndedDuringItsPollStoresItsState) {
    logIn();
    command("row 小电驴");
    wait(2);
    command("tap #112");
    wait(1);
    command("tap #3");
    command("type #10001 demo123");
    command("alert 确定");
    until([&] { return received("selFeedback") > 0; }, "the poll for the device's reply");
    ASSERT_EQ(received("commUpStat"), 0u);
    endBy(Ending::endOfInput, nullptr);
    EXPECT_NE(ended.find("小电驴: remote cut on"), std::string::npos) << ended;
    EXPECT_GT(received("commUpStat"), 0u) << transcript.str();
    long long stat = 0;
    const std::string text = held(kSn, "stat");
    std::from_chars(text.data(), text.data() + text.size(), stat);
    EXPECT_EQ(stat & 0x4, 0x4) << "the service holds the cut\n" << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderEndChangeSession, ::testing::ValuesIn(reorderSeeds()), seedName);

class ReorderEndRenameSession : public ReorderEndSession {
protected:
    void renameTwiceThenEnd(Ending ending, bool secondOut) {
        openTheEditScreen();
        auto name = watch("the device name", {"upTerInfo"}, "tname", [this] { return nameHeld(); });
        auto out = saveTwice(
            "upTerInfo",
            [&] {
                choose(name, "小电驴甲");
                rename("小电驴甲");
            },
            [&] {
                // The edit screen stays while its save is on its way.
                ASSERT_TRUE(std::dynamic_pointer_cast<EditMessageViewController>(top())) << transcript.str();
                choose(name, "小电驴乙");
                rename("小电驴乙");
            },
            secondOut);
        endBy(ending, out);
        EXPECT_NE(ended.find("name 小电驴乙"), std::string::npos) << ended;
        EXPECT_EQ(nameHeld(), "小电驴乙") << "the service keeps the user's last name\n" << transcript.str();
    }
};

// Two renames on the edit screen, the program ended while the first one's answer is held, or after
// it answered with the second on its way.
TEST_P(ReorderEndRenameSession, RenamedTwiceThenTheInputEndsWhileTheSecondWaits) {
    renameTwiceThenEnd(Ending::endOfInput, false);
}
TEST_P(ReorderEndRenameSession, RenamedTwiceThenQuitWhileTheSecondIsOut) { renameTwiceThenEnd(Ending::quit, true); }

// A read after a save's answer held: the rename taken, the program ended while the device tab's
// reload is at the service. A read holds no change, so the end has nothing to wait for or name.
TEST_P(ReorderEndRenameSession, ARenameTakenThenQuitWhileTheReloadIsOut) {
    openTheEditScreen();
    auto reload = holdNext("getTerminalBySnB");
    rename("小电驴甲");
    until([&] { return reload->holding(); }, "the device tab's reload at the service");
    endBy(Ending::quit, reload);
    EXPECT_EQ(ended, "") << "the end waits for no read";
    reload->release();
    settle();
    EXPECT_EQ(nameHeld(), "小电驴甲") << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderEndRenameSession, ::testing::ValuesIn(reorderSeeds()), seedName);

// A save on its way when the user signs out and in again: the same save made in the new session
// waits for it, and the service ends holding the newer choice. While the first is held no step
// waits for every answer: each lets answers come until the screen is uncovered.
class ReorderSignInSession : public ReorderEndSession {
protected:
    // Runs a command, then lets answers come until the screen shows `text` and only the held
    // save is out.
    void step(const std::string& line, const std::string& text) {
        command(line);
        until(
            [&] {
                const auto http = transport.lock();
                return shell.screenText().find(text) != std::string::npos && http && http->requestsInFlight() <= 1;
            },
            "\"" + text + "\" on the screen, and every answer but the held one");
        untilUncovered();
    }
    // Out through the about screen and in again, from wherever the session is.
    void signOutAndIn() {
        leaveForTheList();
        step("tap about.png", "注销账户");
        step("tap 注销账户.png", "登录45.png");
        command("type 请输入账号 demo");
        command("type 请输入密码 demo123");
        step("tap 登录45.png", "设备列表");
    }
};

TEST_P(ReorderSignInSession, ARenameOnItsWayThenSignedOutAndInAndRenamedAgain) {
    openTheEditScreen();
    auto name = watch("the device name", {"upTerInfo"}, "tname", [this] { return nameHeld(); });
    auto first = holdNext("upTerInfo");
    choose(name, "小电驴甲");
    rename("小电驴甲");
    until([&] { return first->holding(); }, "the first rename at the service");
    signOutAndIn();
    step("row 小电驴", "已行驶");
    step("tap #113", "SIM卡： | 13800000000");
    step("tap 编辑", "设备名称： | 小电驴甲");
    choose(name, "小电驴乙");
    rename("小电驴乙");
    endBy(Ending::quit, first);
    EXPECT_NE(ended.find("name 小电驴乙, SIM 13800000000, remark 车库 (waiting its turn)"), std::string::npos)
        << "the second rename waits for the first\n" << ended;
    EXPECT_EQ(nameHeld(), "小电驴乙") << "the service keeps the user's last name\n" << transcript.str();
}

TEST_P(ReorderSignInSession, ASwitchOnItsWayThenSignedOutAndInAndSwitchedAgain) {
    openTheFenceAlarm();
    auto alarm = watch("the fence alarm", {"upBtnWL", "upWL"}, "aco", [this] { return alarmHeld(); });
    ASSERT_EQ(alarmHeld(), "1");
    auto first = holdNext("upBtnWL");
    choose(alarm, "0");
    command("tap #6");
    until([&] { return first->holding(); }, "the switch-off at the service");
    signOutAndIn();
    step("row 宝马X5", "@orderButton");
    step("tap @orderButton", "围栏报警");
    EXPECT_NE(shell.screenText().find("围栏报警 | <image wlAlarm.png> | <off #6>"), std::string::npos)
        << "the new session shows the choice on its way\n" << shell.screenText();
    choose(alarm, "1");
    command("tap #6");
    endBy(Ending::quit, first);
    EXPECT_NE(ended.find("宝马X5: fence alarm on (waiting its turn)"), std::string::npos)
        << "the switch-on waits for the switch-off\n" << ended;
    EXPECT_EQ(alarmHeld(), "1") << "the service keeps the user's last choice\n" << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderSignInSession, ::testing::ValuesIn(reorderSeeds()), seedName);

// A device two accounts reach, one after the other.
class ReorderTwoAccountSession : public ReorderSignInSession {};

// 宝马X5's fence alarm switched off by demo, the switch-off held at the service before it is
// carried out; the device then transferred to demo_shop, who signs in and switches the alarm on.
// The service holds one state per device, so the other account's saves wait for demo's: it ends
// holding on.
TEST_P(ReorderTwoAccountSession, ASwitchOnItsWayThenTheDeviceTransferredAndSwitchedByTheOtherAccount) {
    openTheFenceAlarm();
    auto alarm = watch("the fence alarm", {"upBtnWL", "upWL"}, "aco", [this] { return alarmHeld(); });
    ASSERT_EQ(alarmHeld(), "1");
    auto first = holdNext("upBtnWL", standin::Moment::BeforeHandling);
    choose(alarm, "0");
    command("tap #6");
    until([&] { return first->holding(); }, "the switch-off at the service");
    leaveForTheList();
    step("row 宝马X5", "@orderButton");
    step("tap 设备转移", "请选择");
    command("tap 请选择");
    command("tap 转移");
    command("alert 确定");
    until([&] { return held("868120001000002", "parent") == "demo_shop"; }, "the transfer taken");
    leaveForTheList();
    step("tap about.png", "注销账户");
    step("tap 注销账户.png", "登录45.png");
    command("type 请输入账号 demo_shop");
    command("type 请输入密码 shop123");
    // The device is demo_shop's only one: its tracking screen opens at once.
    step("tap 登录45.png", "@orderButton");
    step("tap @orderButton", "围栏报警 | <image wlAlarm.png>");
    // Off as demo's switch-off on its way has it, or on as the service holds it: switched off first.
    if (shell.screenText().find("<on #6>") != std::string::npos) command("tap #6");
    choose(alarm, "1");
    command("tap #6");
    // Whatever of demo_shop's saves may go out now is answered before demo's switch-off lands.
    until([&] { return transport.lock()->requestsInFlight() <= 1; }, "every answer but the held one");
    endBy(Ending::quit, first);
    EXPECT_EQ(alarmHeld(), "1") << "the service keeps the user's last choice\n" << transcript.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderTwoAccountSession, ::testing::ValuesIn(reorderSeeds("3,7")), seedName);

// The fence alarm switched off and on again at once, the switch-off given up at the program's
// deadline: the switch-on goes out and is taken, and the switch-off lands after it. The end names
// the switch-on as a choice the late save may have overwritten, with status 1.
class ReorderGivenUpSession : public ReorderEndSession {
protected:
    // The transport gives up on a request after `deadline`, as `http_request_deadline` makes it.
    void giveUpAfter(std::chrono::seconds deadline) {
        platform::net::CurlOptions options;
        options.requestDeadline = deadline;
        auto http = std::make_shared<platform::net::CurlHttp>(options);
        transport = http;
        platform::net::installHttp(std::move(http));
    }
};

TEST_P(ReorderGivenUpSession, ASaveGivenUpAtTheDeadlineLandsAfterTheNext) {
    giveUpAfter(std::chrono::seconds(1));
    openTheFenceAlarm();
    ASSERT_EQ(alarmHeld(), "1");
    auto late = holdNext("upBtnWL", standin::Moment::BeforeHandling);
    command("tap #6");
    until([&] { return late->holding(); }, "the switch-off at the service");
    command("tap #6");
    until([&] { return received("upBtnWL") == 2 && transport.lock()->requestsInFlight() == 0; },
          "the switch-on answered, once the switch-off was given up");
    ASSERT_EQ(alarmHeld(), "1");
    late->release();
    until([&] { return alarmHeld() == "0"; }, "the switch-off landing late");
    endBy(Ending::quit, nullptr, 1);
    EXPECT_NE(ended.find("  宝马X5: fence alarm on (taken, but an earlier save left without answer may land after it)\n"),
              std::string::npos)
        << ended;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderGivenUpSession, ::testing::ValuesIn(reorderSeeds()), seedName);

// A change given up at the deadline and made again: its request lands after the next one.
class ReorderRetrySession : public ReorderGivenUpSession {
protected:
    // Lets answers come until the transport has none out: the one held at the service given up.
    void untilNoneOut() {
        until([&] { return transport.lock()->requestsInFlight() == 0; }, "every request answered or given up");
    }
};

// 摩托车's work mode set to one hour, the command given up at the deadline, then set to twelve hours
// and taken; the one-hour command lands after it. The end names the twelve hours as a choice the
// late command may have overwritten, with status 1.
TEST_P(ReorderRetrySession, AStoredCommandGivenUpLandsAfterTheNextChoice) {
    constexpr const char* kSn = "868120001000008";
    giveUpAfter(std::chrono::seconds(1));
    logIn();
    command("row 摩托车");
    wait(2);
    command("tap @orderButton");
    wait(2);
    auto late = holdNext("commGZ", standin::Moment::BeforeHandling);
    command("row 工作模式");
    command("tap #32");
    command("alert 确定");
    until([&] { return late->holding(); }, "the one-hour command at the service");
    untilNoneOut();
    untilUncovered();
    command("row 工作模式");
    command("tap #35");
    command("alert 确定");
    untilNoneOut();
    ASSERT_EQ(held(kSn, "gztime"), "12") << transcript.str();
    late->release();
    until([&] { return held(kSn, "gztime") == "1"; }, "the one-hour command landing late");
    endBy(Ending::quit, nullptr, 1);
    EXPECT_NE(ended.find("摩托车: work mode"), std::string::npos) << ended;
    EXPECT_NE(ended.find("(taken, but an earlier save left without answer may land after it)\n"), std::string::npos)
        << ended;
}

// A device added, the add given up at the deadline and landing late, then added again: the
// service answers that the device is bound already, by the first add. The end does not call the
// add refused: nothing tells whether the first add was this account's, so it had no answer.
TEST_P(ReorderRetrySession, AnAddGivenUpThenTriedAgainIsNotRefused) {
    constexpr const char* kAdded = "868120009000001";
    giveUpAfter(std::chrono::seconds(1));
    logIn();
    command("tap #4");
    wait(1);
    command(std::string("type 扫一扫添加或手动输入IMEI编号 ") + kAdded);
    command("type 请输入设备名称:可用车牌号 新车一号");
    auto late = holdNext("addter", standin::Moment::BeforeHandling);
    command("tap 完成");
    until([&] { return late->holding(); }, "the add at the service");
    untilNoneOut();
    late->release();
    until([&] { return !service.deviceFields(kAdded).empty(); }, "the add landing late");
    untilUncovered();
    command("tap 完成");
    wait(1);
    expectShown("此设备已被使用", "the second add is answered as bound already");
    command("alert 确定");
    endBy(Ending::quit, nullptr, 1);
    EXPECT_NE(ended.find(std::string("  ") + kAdded + ": device added (no answer)\n"), std::string::npos) << ended;
    EXPECT_EQ(ended.find("(refused)"), std::string::npos) << ended;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReorderRetrySession, ::testing::ValuesIn(reorderSeeds("3,7")), seedName);


// The program itself, signalled while 宝马X5's fence alarm save is on its way (its answer held):
// the signal cuts the command's wait short, and the end waits for the answer, or, signalled again,
// ends at once naming the choice.
class SigtermToTheProgramTest : public StandinServiceFixture {
protected:
    void switchTheAlarmOffAndSignal(int signal = SIGTERM) {
        program.type(loginScript("demo", "demo123") +
                     "wait 3\nrow 宝马X5\nwait 2\ntap @orderButton\nwait 2\n"
                     "row 0.1\ntype 手机号码 13800138000\nalert 确定\nwait 2\ntap #6\n");
        ASSERT_TRUE(program.until([&](const std::string&) { return held->holding(); })) << program.output();
        program.signal(signal);
        ASSERT_TRUE(program.says("ending: waiting for the answers of 1 change")) << program.output();
        EXPECT_TRUE(program.says("  宝马X5: fence alarm off (on its way)\n")) << program.output();
    }
    std::string alarmHeld() const { return heldField(service.fenceOf("2").value_or(standin::DemoFence{}), "aco"); }

    std::shared_ptr<standin::AnswerGate> held = holdNext("upBtnWL");
    const support::TempFolder config;
    support::RunningProgram program{StandinServiceFixture::program(), {}, programEnvironment(config.path(), {})};
};

TEST_F(SigtermToTheProgramTest, TheEndWaitsForTheSaveOnItsWay) {
    switchTheAlarmOffAndSignal();
    held->release();
    EXPECT_EQ(program.exitStatus(), 0) << program.output();
    EXPECT_NE(program.output().find("ending: the service took every change\n"), std::string::npos) << program.output();
    EXPECT_EQ(alarmHeld(), "0");
}

// The terminal closed: the end waits as for SIGTERM.
TEST_F(SigtermToTheProgramTest, SighupEndsAsSigtermDoes) {
    switchTheAlarmOffAndSignal(SIGHUP);
    held->release();
    EXPECT_EQ(program.exitStatus(), 0) << program.output();
    EXPECT_NE(program.output().find("ending: the service took every change\n"), std::string::npos) << program.output();
    EXPECT_EQ(alarmHeld(), "0");
}

TEST_F(SigtermToTheProgramTest, ASecondSigtermEndsAtOnce) {
    switchTheAlarmOffAndSignal();
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitStatus(), 1) << program.output();
    EXPECT_NE(program.output().find("ending at once; the service may not hold:\n  宝马X5: fence alarm off\n"),
              std::string::npos)
        << program.output();
    held->release();
}

}  // namespace
}  // namespace tracker::testing
