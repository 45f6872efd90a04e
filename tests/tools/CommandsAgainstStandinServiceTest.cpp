#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The settings tab of an electric device, driven through the program against the stand-in.
class CommandsAgainstStandinServiceTest : public StandinServiceFixture {};

TEST_F(CommandsAgainstStandinServiceTest, RestartWaitsForTheReplyOrIsKeptForTheSleepingDevice) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram(loginScript("demo", "demo123") +
                                      "wait 3\n"
                                      "row 小电驴\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "tap #1000\n"
                                      "wait 14\n"
                                      "show\n"
                                      "tap 返回\n"
                                      "row 绿源电动车\n"
                                      "wait 1\n"
                                      "tap #112\n"
                                      "tap #1000\n"
                                      "wait 1\n");
    const std::string& transcript = run.output;
    EXPECT_EQ(run.exitCode, 0) << transcript;

    // The awake device: the wait indicator while the reply is asked for, then the success.
    const auto awake = transcript.find("> tap #1000\n");
    ASSERT_NE(awake, std::string::npos) << transcript;
    const auto sleeping = transcript.find("> tap #1000\n", awake + 1);
    ASSERT_NE(sleeping, std::string::npos) << transcript;
    const std::string first = transcript.substr(awake, sleeping - awake);
    EXPECT_NE(first.find("等待指令反馈，请稍等"), std::string::npos) << first;
    EXPECT_NE(first.find("banner (info): 更新成功"), std::string::npos) << first;

    // The offline device keeps the command for when it wakes.
    EXPECT_NE(transcript.find("banner (info): 命令已保存，唤醒设备后执行", sleeping), std::string::npos) << transcript;
}

}  // namespace
}  // namespace tracker::testing
