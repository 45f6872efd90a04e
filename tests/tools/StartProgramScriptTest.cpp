#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "StandinServiceFixture.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// How the user ends the run: a key or a closed terminal signals the whole job, SIGTERM the
// script alone.
struct Ending {
    const char* name;
    int signal;
    bool wholeJob;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

// The program as ./run.sh starts it, with a stand-in of its own, ended while the alarm contact's
// save is on its way (its answer held two seconds): the end waits for the answer, the run's status
// is the program's, and the stand-in stops after it.
class StartProgramScriptTest : public StandinServiceFixture, public ::testing::WithParamInterface<Ending> {
protected:
    // A configuration folder of the run's own, removed once the run has ended.
    const support::TempFolder config;
    support::RunningProgram run{TRACKER_START_PROGRAM_SCRIPT,
                                {program().parent_path().parent_path().string()},
                                environmentWith(config.path(), {{"TRACKER_STANDIN_OPTIONS", "--hold remindME=2000"}}),
                                support::ChildProcess::Group::own};
};

TEST_P(StartProgramScriptTest, TheEndWaitsForTheSaveOnItsWay) {
    run.type(loginScript("demo", "demo123") +
             "wait 3\nrow 宝马X5\nwait 2\ntap @orderButton\nwait 2\nrow 0.1\ntype 手机号码 13800138000\nalert 确定\n");
    ASSERT_TRUE(run.says("tracker-standin: remindME call 1: held 2000 ms after handling")) << run.output();
    if (GetParam().wholeJob) {
        run.signalGroup(GetParam().signal);
    } else {
        run.signal(GetParam().signal);
    }
    ASSERT_TRUE(run.says("ending: waiting for the answers of 1 change")) << run.output();
    EXPECT_TRUE(run.says("  宝马X5: alarm contact (on its way)\n")) << run.output();
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    EXPECT_NE(run.output().find("ending: the service took every change\n"), std::string::npos) << run.output();
    EXPECT_TRUE(run.outputCloses()) << "the stand-in still runs\n" << run.output();
}

INSTANTIATE_TEST_SUITE_P(Endings, StartProgramScriptTest,
                         ::testing::Values(Ending{"CtrlC", SIGINT, true}, Ending{"HangUp", SIGHUP, true},
                                           Ending{"Sigterm", SIGTERM, false}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracker::testing
