#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

namespace fs = std::filesystem;

// A shell script of the test's own, standing in for a program.
void writeScript(const fs::path& file, const std::string& body) {
    support::writeFile(file, "#!/bin/sh\n" + body);
    fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
}

// A named pipe that the test's scripts wait on by reading it, until the test lets them go or ends.
class Gate {
public:
    explicit Gate(fs::path path) : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0600);
        // Open at both ends, so that neither side's opening waits; kept from the children.
        held_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~Gate() { release(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // A script line that takes the gate on descriptor 5; `cat <&5` then waits there.
    std::string taken() const { return "exec 5<'" + path_.string() + "'\n"; }
    void release() {
        if (held_ >= 0) ::close(std::exchange(held_, -1));
    }

private:
    fs::path path_;
    int held_ = -1;
};

// What a line of the output says after `text`, once the whole line has come.
bool saysAfter(support::RunningProgram& run, const std::string& text, std::string& rest) {
    return run.until([&](const std::string& output) {
        const auto at = output.find(text);
        const auto end = at == std::string::npos ? at : output.find('\n', at);
        if (end == std::string::npos) return false;
        rest = output.substr(at + text.size(), end - at - text.size());
        return true;
    });
}

// Where the script is when the signal comes, stopped there by programs the test puts first on the
// path: once it has made the run's merchant key, or once its stand-in serves and before a keeper
// of it has come (here none ever does).
enum class Moment { keyMade, standinWithoutKeeper };

struct EarlyEnding {
    const char* name;
    Moment moment;
    int signal;
    bool wholeJob;
};

void PrintTo(const EarlyEnding& ending, std::ostream* out) { *out << ending.name; }

// The script ended before the program has started: it leaves neither a stand-in serving nor the
// work folder with the merchant's private key, whatever moment the signal comes at.
class StartProgramScriptEarlyEndTest : public StandinServiceFixture,
                                       public ::testing::WithParamInterface<EarlyEnding> {
protected:
    StartProgramScriptEarlyEndTest() {
        fs::create_directories(fakes / "bin");
        fs::create_directories(fakes / "build" / "tools");
        const std::string realOne = "PATH=\"${PATH#*:}\" ";
        if (GetParam().moment == Moment::keyMade) {
            // openssl, which stops once it has made the key, until the gate opens.
            writeScript(fakes / "bin" / "openssl", realOne + "openssl \"$@\" || exit\n[ \"$1\" = genpkey ] || exit 0\n" +
                                                       gate.taken() + "for out; do :; done\necho \"key made in ${out%/*}\"\ncat <&5\n");
        } else {
            // setsid, which starts the stand-in but never its keeper.
            writeScript(fakes / "bin" / "setsid", "[ \"$1\" = sh ] && exit 0\n" + realOne + "exec setsid \"$@\"\n");
        }
        // It serves until the test ends, and never tells its port.
        writeScript(fakes / "build" / "tools" / "tracker-standin",
                    gate.taken() + "echo \"stand-in serves, its work folder ${2%/*}\"\nexec cat <&5\n");
    }

    const support::TempFolder config;
    const support::TempFolder fakes;
    std::optional<support::RunningProgram> run;
    // Released first: a stand-in left serving then ends, and the run's output closes.
    Gate gate{fakes / "gate"};
};

TEST_P(StartProgramScriptEarlyEndTest, LeavesNoStandinNorWorkFolder) {
    const auto& ending = GetParam();
    run.emplace(TRACKER_START_PROGRAM_SCRIPT, std::vector<std::string>{(fakes / "build").string()},
                environmentWith(config.path(), {{"PATH", (fakes / "bin").string() + ":" + std::getenv("PATH")}}),
                support::ChildProcess::Group::own);
    std::string work;
    ASSERT_TRUE(saysAfter(*run, ending.moment == Moment::keyMade ? "key made in " : "stand-in serves, its work folder ", work))
        << run->output();
    if (ending.wholeJob) {
        run->signalGroup(ending.signal);
    } else {
        run->signal(ending.signal);
    }
    // The key made, openssl ends.
    if (ending.moment == Moment::keyMade) gate.release();
    EXPECT_EQ(run->exitStatus(), 128 + ending.signal) << run->output();
    EXPECT_TRUE(run->outputCloses()) << "the stand-in still runs\n" << run->output();
    EXPECT_FALSE(fs::exists(work)) << work << " is left";
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StartProgramScriptEarlyEndTest,
    ::testing::Values(EarlyEnding{"KeyMadeSigterm", Moment::keyMade, SIGTERM, false},
                      EarlyEnding{"KeyMadeCtrlC", Moment::keyMade, SIGINT, true},
                      EarlyEnding{"StandinWithoutKeeperSigterm", Moment::standinWithoutKeeper, SIGTERM, false},
                      EarlyEnding{"StandinWithoutKeeperHangUp", Moment::standinWithoutKeeper, SIGHUP, true}),
    [](const ::testing::TestParamInfo<EarlyEnding>& info) { return std::string(info.param.name); });

using RunScriptTest = StandinServiceFixture;

// ./run.sh started in a folder of the user's: the file names typed are taken from there, not from
// the project's folder. The project here is one whose build is this one and whose building and
// installing do nothing.
TEST_F(RunScriptTest, TakesFileNamesFromTheFolderItIsStartedIn) {
    const support::TempFolder config;
    const support::TempFolder project;
    const support::TempFolder caller;
    fs::create_directories(project / "scripts");
    fs::create_directories(project / "build");
    fs::create_directories(project / "bin");
    fs::create_symlink(TRACKER_RUN_SCRIPT, project / "run.sh");
    fs::create_symlink(TRACKER_START_PROGRAM_SCRIPT, project / "scripts" / "start-program.sh");
    fs::create_directory_symlink(program().parent_path().parent_path(), project / "build" / "release");
    writeScript(project / "scripts" / "install-packages.sh", "");
    writeScript(project / "scripts" / "build-jobs.sh", "echo 1\n");
    writeScript(project / "bin" / "cmake", "");

    support::RunningProgram run("/bin/sh", {"-c", "cd \"$1\" && exec \"$2\"", "sh", caller.path().string(), (project / "run.sh").string()},
                                environmentWith(config.path(), {{"PATH", (project / "bin").string() + ":" + std::getenv("PATH")}}));
    run.type("snap shot.png\nquit\n");
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    EXPECT_TRUE(fs::is_regular_file(caller / "shot.png")) << run.output();
    EXPECT_FALSE(fs::exists(project / "shot.png"));
}

}  // namespace
}  // namespace tracker::testing
