#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"
#include "shell/ShellSession.h"

namespace tracker::testing {
namespace {

// The program's own screens as a new user drives them from a script: each step's transcript says
// what changed, and the commands work on the controls the screens show.
class FenceAndTransferThroughTheShellTest : public StandinServiceFixture {};

TEST_F(FenceAndTransferThroughTheShellTest, EachStepSaysWhatChangedOnTheScreen) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "tap #3\n"
                                      "tap 取消\n"
                                      "row 0.1\n"
                                      "wait 2\n"
                                      "tap @orderButton\n"
                                      "wait 2\n"
                                      "row 围栏报警\n"
                                      "wait 3\n"
                                      "row 0.1\n"
                                      "type 手机号码 13800138000\n"
                                      "alert 确定\n"
                                      "wait 2\n"
                                      "row 0.2\n"
                                      "wait 2\n"
                                      "slide slider 1200\n"
                                      "back\n"
                                      "row 0.3\n"
                                      "pick 广东 深圳市 南山区\n"
                                      "wait 2\n"
                                      "back\n"
                                      "tap 设备转移\n"
                                      "wait 2\n"
                                      "pick demo_fleet\n"
                                      "tap 完成\n"
                                      "tap 请选择\n"
                                      "wait 1\n"
                                      "pick demo_fleet\n"
                                      "wait 1\n"
                                      "back\n"
                                      "back\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, shell::ShellSession::kCommandRefused) << transcript;
    struct Step {
        std::string command;
        std::string says;
    };
    const Step steps[] = {
        // Monitor selection puts its own items on the bar.
        {"tap #3", "+ nav left: 取消\n"},
        {"row 围栏报警", "2 rows show \"围栏报警\" (row 0.2, row 1.4): took the first, row 0.2\n"},
        {"type 手机号码 13800138000", "~ field: 13800138000 (label 手机号码)\n"},
        {"row 0.2", "[LogonVC > HomeVC > TrackingVC > OrderVC > WeilanMapVC]\n"},
        {"slide slider 1200", "~ label: 1200m\n~ slider: 1200 (300..5000)\n"},
        // The fence editor's bar has its own 返回 on the left, no back button.
        {"back", "screen: 命令设置  [LogonVC > HomeVC > TrackingVC > OrderVC]\n"},
        // The region picker's 完成 is on the bar above it, as a keyboard's would be.
        // Its third wheel turns once the city is chosen.
        {"pick 广东 深圳市 南山区", "~ row 0.3: 区域报警 | 广东深圳市南山区\n"},
        // The transfer screen's sheet lies below the screen until the button beside its label
        // raises it: out of sight, nothing of it is picked on or tapped.
        {"pick demo_fleet", "no picker shown; a button beside its label may open one: #2 (接受账户： 请选择)\n"},
        {"tap 完成", "no view named \"完成\"\n"},
        {"wait 1", "+ button: 取消\n+ button: 完成\n+ picker: demo_shop #101\n"},
        // Its 完成 sets the row and lowers the sheet out of sight.
        {"pick demo_fleet", "~ row 0.2: 接受账户： | demo_fleet #2\n"},
        {"wait 1", "- button: 取消\n- button: 完成\n- picker: demo_fleet #101\n"},
        {"back", "[LogonVC > HomeVC > TrackingVC]\n"},
        {"back", "screen: 设备列表  [LogonVC > HomeVC]\n"},
    };
    std::size_t from = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const std::string part = after(transcript, step.command, from);
        ASSERT_FALSE(part.empty()) << transcript;
        EXPECT_NE((part + "\n").find(step.says), std::string::npos) << part;
        from = transcript.find("> " + step.command + "\n", from) + 1;
    }
    // Only a wait may find nothing new: the answers it waits for may have come already.
    for (auto at = transcript.find("(nothing changed)"); at != std::string::npos;
         at = transcript.find("(nothing changed)", at + 1)) {
        const auto command = transcript.rfind("\n> ", at);
        EXPECT_EQ(transcript.compare(command, 8, "\n> wait "), 0) << transcript.substr(command, at - command);
    }
}

}  // namespace
}  // namespace tracker::testing
