/*
 * Checks that a shell session run over a piped script returns status zero when every command is
 * done, and ShellSession::kCommandRefused when any line is refused: an unknown view or command,
 * extra words, or a line too long. Each test puts one titled button on the key window, writes the
 * script into a pipe and closes it, then runs the session with echo on and with waits that advance
 * the manual clock. The transcript is kept in a fixture member so that a failing case prints it.
 */
#include "shell/ShellSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/ProgramEnd.h"
#include "support/KeyWindowFixture.h"
#include "support/ProgramEndInput.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;

// A screen of one button, piped a script: the session's status tells whether a command was refused.
class ShellSessionStatusTest : public support::KeyWindowFixture {
protected:
    ShellSessionStatusTest() {
        auto screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        auto button = std::make_shared<Button>(Rect{20, 100, 280, 44});
        // The title is the name that "tap 登录" finds; a script naming any other view, such as 注册,
        // is refused.
        button->setTitle("登录");
        button->addTarget(ControlEvent::TouchUpInside, [](Control&) {});
        screen->view()->addSubview(button);
    }

    // The exit status of the script, its transcript in `transcript`.
    int statusOf(const std::string& script) {
        support::InputPipe input;
        input.write(script);
        // Closing the writing end lets the reader reach end of input, so runScript returns after
        // the last line instead of blocking on the pipe.
        input.closeWriting();
        InputLines lines(input.reading());
        // The shell's own input stream stays empty: the session reads its lines from `lines`, and
        // the shell only echoes to the transcript.
        std::istringstream unused;
        ConsoleShell shell(unused, transcript, {.echo = true, .wait = [this](platform::Duration d) { loop->advance(d); }});
        std::ostringstream endWords;
        // The program end's words go to a stream no test checks, and its waits advance the manual
        // clock, so no real time passes.
        ProgramEnd end(*loop, endWords, std::chrono::seconds(10), [this](platform::Duration d) { loop->advance(d); });
        ShellSession session(shell, lines, end);
        return session.runScript();
    }

    std::ostringstream transcript;
};

struct ScriptCase {
    const char* name;
    std::string script;
    int status;
};

// Lets gtest name a failing case by its name instead of printing its script, which may be tens of
// thousands of bytes.
void PrintTo(const ScriptCase& script, std::ostream* out) { *out << script.name; }

class ScriptStatusTest : public ShellSessionStatusTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptStatusTest, EndsWithStatusTwoOnceACommandWasRefused) {
    EXPECT_EQ(statusOf(GetParam().script), GetParam().status) << transcript.str();
}

// The long-line cases show that blanks count toward the limit, that the bytes after a refused
// line's head are not run as a command, and that a quit line that is too long does not end the
// script.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptStatusTest,
    ::testing::Values(ScriptCase{"EveryCommandDone", "show\ntap 登录\n# a comment\n\nwait 1\n", 0},
                      ScriptCase{"AnUnknownView", "tap 注册\nshow\n", ShellSession::kCommandRefused},
                      ScriptCase{"AnUnknownCommand", "show\nfly\n", ShellSession::kCommandRefused},
                      ScriptCase{"ARefusalBeforeQuit", "tap 登录 登录\nquit\n", ShellSession::kCommandRefused},
                      ScriptCase{"ALineTooLong", std::string(20000, 'x') + "\nshow\n", ShellSession::kCommandRefused},
                      ScriptCase{"ALineTooLongOfBlanks", "show" + std::string(13000, ' ') + "X\nshow\n",
                                 ShellSession::kCommandRefused},
                      ScriptCase{"AQuitTooLong", "quit" + std::string(13000, ' ') + "now\nfly\n",
                                 ShellSession::kCommandRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// A line too long for a command is refused once, echoed as its head, and the script goes on.
TEST_F(ShellSessionStatusTest, ALineTooLongIsRefusedOnceAndTheNextCommandRuns) {
    // The 30000-byte line is over the 8192-byte limit. Its echo is cut to its first 60 characters
    // ("tap " plus 56 z's) and an ellipsis, and only one refusal is written before the next
    // command runs.
    statusOf("tap " + std::string(30000, 'z') + "\ntap 登录\n");
    EXPECT_EQ(transcript.str(), "> tap " + std::string(56, 'z') +
                                    "…\n"
                                    "a command line takes at most 8192 bytes: this one was refused whole\n"
                                    "> tap 登录\n"
                                    "(nothing changed)\n");
}

}  // namespace
}  // namespace tracker::shell
