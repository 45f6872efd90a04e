#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>

#include "StandinServiceFixture.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

struct SecondRequest {
    const char* name;
    int first;
    int second;
    // Before the commands whose transcript nobody reads.
    std::string scriptHead;
    int status;
};

void PrintTo(const SecondRequest& request, std::ostream* out) { *out << request.name; }

// The program's transcript goes to a pipe nobody reads (or a terminal stopped by Ctrl-S), and the
// program is held in a write: the first request cannot be heard by the held thread, the second
// ends the program all the same, with the status the end at once gives.
class HeldOutputEndTest : public StandinServiceFixture, public ::testing::WithParamInterface<SecondRequest> {
protected:
    HeldOutputEndTest() { EXPECT_EQ(pipe2(unread, O_CLOEXEC), 0); }
    ~HeldOutputEndTest() override { close(unread[0]); }

    int unread[2] = {-1, -1};
    const support::TempFolder config;
};

TEST_P(HeldOutputEndTest, ASecondRequestEndsTheProgramHeldInAWrite) {
    support::RunningProgram program(StandinServiceFixture::program(), {}, programEnvironment(config.path(), {}),
                                    support::ChildProcess::Group::test, unread[1]);
    close(unread[1]);
    std::string script = GetParam().scriptHead;
    // Far more than a pipe holds.
    for (int i = 0; i < 100; ++i) script += "help\n";
    program.type(script);
    ASSERT_TRUE(program.until([&](const std::string&) {
        return program.waitChannel().find("pipe_write") != std::string::npos;
    })) << program.output();
    ASSERT_TRUE(program.signalTaken(GetParam().first));
    program.signal(GetParam().second);
    ASSERT_TRUE(program.outputCloses()) << "the program still runs\n" << program.output();
    EXPECT_EQ(program.exitStatus(), GetParam().status) << program.output();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HeldOutputEndTest,
    ::testing::Values(SecondRequest{"TwoSigterms", SIGTERM, SIGTERM, "", 0},
                      SecondRequest{"AHangUpThenCtrlCAfterARefusal", SIGHUP, SIGINT, "fly\n", 2}),
    [](const ::testing::TestParamInfo<SecondRequest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracker::testing
