#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StandinServiceFixture.h"

namespace tracker::testing {
namespace {

// The program as a person runs it with a piped script: the tracker binary of this build, its
// standard input a script, pointed at the stand-in service of this test.
class PipedScriptAgainstStandinServiceTest : public StandinServiceFixture {};

TEST_F(PipedScriptAgainstStandinServiceTest, AScriptLogsInAndShowsTheNextScreen) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    const ProgramRun run = runProgram("# log in to the demo account\n" + loginScript("demo", "demo123") + "wait 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The login screen first, then the commands as a transcript, then the list.
    EXPECT_EQ(run.output.find("field:  (placeholder 请输入账号)"), run.output.find("field:"));
    EXPECT_NE(run.output.find("> tap 登录45.png"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("> type 请输入密码 •••••••\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("demo123"), std::string::npos) << "the password shows as dots only";
    EXPECT_NE(run.output.find("[LogonVC > HomeVC]"), std::string::npos) << run.output;
}

TEST_F(PipedScriptAgainstStandinServiceTest, AWrongPasswordStaysOnTheLoginScreen) {
    const ProgramRun run = runProgram(loginScript("demo", "nope1") + "wait 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("用户名或密码错误！"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("HomeVC"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tracker::testing
