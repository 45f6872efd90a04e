#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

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
    void startShell() {
        shell = std::make_unique<support::ChildProcess>(
            "/bin/sh", std::vector<std::string>{"-i"},
            programEnvironment(config.path(), {{"TERM", "xterm"}, {"PS1", "$ "}, {"ENV", ""}}),
            [this](posix_spawn_file_actions_t& actions) {
                posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.name().c_str(), O_RDWR, 0);
                posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
                posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
            },
            support::ChildProcess::Group::session);
    }
    // Waits, at most a bound, until `done` holds, looking every few milliseconds.
    static bool eventually(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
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
    EXPECT_TRUE(eventually([&] { return editing(); }));
    terminal.type("\x1c");
    ASSERT_TRUE(terminal.showsAtCursor("$ "));
    EXPECT_EQ(terminal.mode().c_lflag, found);
    terminal.type("exit 0\n");
    EXPECT_EQ(shell->exitStatus(), 0);
}

}  // namespace
}  // namespace tracker::testing
