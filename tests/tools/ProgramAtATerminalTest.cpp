#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "StandinServiceFixture.h"
#include "shell/PseudoTerminal.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace tracker::testing {
namespace {

// The program run by an interactive shell at a terminal of its own, as a terminal window runs it,
// the keys typed making the terminal signal its job.
class ProgramAtATerminalTest : public StandinServiceFixture {
protected:
    ProgramAtATerminalTest() {
        // A quit leaves no core behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }

    // The shell leads the session whose terminal is ours.
    void startShell() { shell = leadSession(terminal, "/bin/sh", {"-i"}); }
    // `path` leads the session whose terminal is `at`.
    std::unique_ptr<support::ChildProcess> leadSession(const shell::PseudoTerminal& at, const std::string& path,
                                                       const std::vector<std::string>& arguments) const {
        return std::make_unique<support::ChildProcess>(
            path, arguments, programEnvironment(config.path(), {{"TERM", "xterm"}, {"PS1", "$ "}, {"ENV", ""}}),
            [&at](posix_spawn_file_actions_t& actions) {
                posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, at.name().c_str(), O_RDWR, 0);
                posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
                posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
            },
            support::ChildProcess::Group::session);
    }
    // The first line written into the FIFO `path`, waiting at most a bound for it.
    static std::string firstLineOf(const std::filesystem::path& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return {};
        std::string line;
        pollfd ready{fd, POLLIN, 0};
        char byte = 0;
        while (line.find('\n') == std::string::npos && poll(&ready, 1, 30'000) > 0 && read(fd, &byte, 1) == 1) {
            line += byte;
        }
        close(fd);
        return line.substr(0, line.find('\n'));
    }
    bool editing() const { return (terminal.mode().c_lflag & (ICANON | ECHO)) == 0; }

    const support::TempFolder config;
    shell::PseudoTerminal terminal;
    std::unique_ptr<support::ChildProcess> shell;
};

// Ctrl-Z stops the program with the terminal as it was found, fg brings the editor's mode and the
// line back, and Ctrl-\ ends it with the terminal as found.
TEST_F(ProgramAtATerminalTest, AStopAndAQuitLeaveTheTerminalAsFound) {
    const tcflag_t found = terminal.mode().c_lflag;
    startShell();
    ASSERT_TRUE(terminal.showsAtCursor("$ "));
    terminal.type("'" + StandinServiceFixture::program().string() + "'\n");
    ASSERT_TRUE(terminal.showsAtCursor("> "));
    ASSERT_TRUE(editing());
    terminal.type("sho");
    ASSERT_TRUE(terminal.showsAtCursor("> sho"));
    terminal.type("\x1a");
    ASSERT_TRUE(terminal.showsAtCursor("$ "));
    EXPECT_EQ(terminal.mode().c_lflag, found);
    terminal.type("fg\n");
    ASSERT_TRUE(terminal.showsAtCursor("$ fg\n\"" + StandinServiceFixture::program().string() + "\"\n> sho"));
    // The editor's mode comes back before the line is drawn again.
    EXPECT_TRUE(editing());
    terminal.type("\x1c");
    ASSERT_TRUE(terminal.showsAtCursor("$ "));
    EXPECT_EQ(terminal.mode().c_lflag, found);
    terminal.type("exit 0\n");
    EXPECT_EQ(shell->exitStatus(), 0);
}

struct Leader {
    const char* name;
    // None: the program leads the session itself.
    std::vector<std::string> shell;
};

void PrintTo(const Leader& leader, std::ostream* out) { *out << leader.name; }

class ClosedTerminalTest : public ProgramAtATerminalTest, public ::testing::WithParamInterface<Leader> {};

// The terminal closed while a registration is on its way: the program hears a hang-up as the end
// of its input and a SIGHUP, under an interactive shell another as the shell passes it on and one
// more as the shell goes; however they come, it waits for the answer and ends with status 0.
TEST_P(ClosedTerminalTest, TheEndWaitsForTheChangeOnItsWay) {
    const std::string program = StandinServiceFixture::program().string();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto held = holdNext("AddUser");
        shell::PseudoTerminal closing;
        const auto status = config.path() / ("status" + std::to_string(run));
        std::unique_ptr<support::ChildProcess> leader;
        if (GetParam().shell.empty()) {
            leader = leadSession(closing, program, {});
        } else {
            ASSERT_EQ(mkfifo(status.c_str(), 0600), 0);
            leader = leadSession(closing, GetParam().shell[0], {GetParam().shell.begin() + 1, GetParam().shell.end()});
            ASSERT_TRUE(closing.showsAtCursor("$ "));
            // The shell's job keeps the program's status; it outlives the hang-up.
            closing.type("sh -c 'trap \"\" HUP; \"$0\"; echo $? >\"$1\"' '" + program + "' '" + status.string() + "'\n");
        }
        ASSERT_TRUE(closing.showsAtCursor("> "));
        closing.type("tap 注册45.png\ntype 账号名称 新用户_0" + std::to_string(run) +
                     "\ntype 账号密码： abc.123\ntype 确认密码 abc.123\ntype 联系电话 0574-83033377\ntap 下一步\n");
        ASSERT_TRUE(held->waitHolding(std::chrono::seconds(30))) << closing.screenOnceItIs("");
        closing.hangUp();
        if (GetParam().shell.empty()) {
            held->release();
            EXPECT_EQ(leader->exitStatus(), 0);
            continue;
        }
        leader->exitStatus();
        held->release();
        const std::string said = firstLineOf(status);
        EXPECT_EQ(said, "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Leaders, ClosedTerminalTest,
                         ::testing::Values(Leader{"TheProgram", {}}, Leader{"Dash", {"/bin/sh", "-i"}},
                                           Leader{"Bash", {"/bin/bash", "--norc", "--noprofile", "-i"}}),
                         [](const ::testing::TestParamInfo<Leader>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracker::testing
