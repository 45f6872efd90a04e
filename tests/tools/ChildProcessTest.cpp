#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "support/ChildProcess.h"
#include "support/ProgramEndInput.h"

namespace {

// Signal 0 reaches every process a pid names without harming any: a child that is not ours to
// signal must not reach one.
TEST(ChildProcessTest, OnlyALiveChildOfTheTestIsSignalled) {
    std::unique_ptr<support::ChildProcess> missing;
    EXPECT_NONFATAL_FAILURE(missing = std::make_unique<support::ChildProcess>("/nonexistent/program",
                                                                                std::vector<std::string>{},
                                                                                std::vector<std::string>{}, nullptr),
                            "cannot start /nonexistent/program");
    EXPECT_FALSE(missing->started());
    if (missing->signal(0)) {
        // Its pid is nobody's: its end must not signal that too.
        (void)missing.release();
        FAIL() << "a child that never started was signalled";
    }
    EXPECT_EQ(missing->exitStatus(), -1);

    support::InputPipe input;
    support::ChildProcess reading("/bin/cat", {}, {}, [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, input.reading(), STDIN_FILENO);
    });
    ASSERT_TRUE(reading.started());
    EXPECT_TRUE(reading.signal(0));
    EXPECT_TRUE(reading.signal(SIGTERM));
    EXPECT_EQ(reading.exitStatus(), 128 + SIGTERM);
    EXPECT_FALSE(reading.signal(0)) << "a reaped child's pid may be another process's by now";
    EXPECT_EQ(reading.exitStatus(), 128 + SIGTERM);
}

// A terminal signals its whole foreground job: a test does so only to a group its child leads,
// never to its own.
TEST(ChildProcessTest, OnlyAGroupTheChildLeadsIsSignalled) {
    support::InputPipe input;
    const auto reading = [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, input.reading(), STDIN_FILENO);
    };
    support::ChildProcess inTheTestsGroup("/bin/cat", {}, {}, reading);
    EXPECT_FALSE(inTheTestsGroup.signalGroup(0));

    support::ChildProcess leading("/bin/cat", {}, {}, reading, support::ChildProcess::Group::own);
    ASSERT_TRUE(leading.started());
    EXPECT_TRUE(leading.signalGroup(SIGTERM));
    EXPECT_EQ(leading.exitStatus(), 128 + SIGTERM);
    EXPECT_FALSE(leading.signalGroup(0)) << "a reaped child's group may be another's by now";
    EXPECT_TRUE(inTheTestsGroup.signal(0)) << "the other child, in the test's group, still runs";
}

}  // namespace
