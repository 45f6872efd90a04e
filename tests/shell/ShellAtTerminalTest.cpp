#include "shell/ShellSession.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/LineEditor.h"
#include "shell/ProgramEnd.h"
#include "shell/PseudoTerminal.h"
#include "service/ledger/ChangeLedger.h"
#include "support/FreshLedger.h"
#include "support/KeyWindowFixture.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using ::testing::HasSubstr;
using ::testing::Not;

// A sign-in whose answer comes later, on the loop, as a transport's does, with a password field;
// the session runs on a pseudo-terminal while the test types on another thread.
class ShellAtTerminalTest : public support::KeyWindowFixture {
protected:
    ShellAtTerminalTest() {
        // Readline draws for the terminal it is told of.
        setenv("TERM", "xterm", 1);
        auto screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        auto state = std::make_shared<Label>(Rect{20, 60, 280, 30}, "未登录");
        screen->view()->addSubview(state);
        password->setPlaceholder("请输入密码");
        password->setSecureTextEntry(true);
        screen->view()->addSubview(password);
        auto button = std::make_shared<Button>(Rect{20, 100, 280, 44});
        button->setTitle("登录");
        button->addTarget(ControlEvent::TouchUpInside, [this, state](Control&) {
            answer = [state] { state->setText("已登录"); };
        });
        screen->view()->addSubview(button);
    }

    // The session's status; `typist` types meanwhile on a thread of its own.
    int runAtTerminal(const std::function<void()>& typist) { return runAt(terminal, typist); }
    int runAt(PseudoTerminal& at, const std::function<void()>& typist) {
        InputLines lines(fileno(at.in()));
        LineEditor editor(at.in(), at.out(), at.out());
        editorInUse = &editor;
        std::istringstream unused;
        std::ostream out(&editor.output());
        ConsoleShell shell(unused, out, {.echo = false, .wait = {}});
        // The end waits for answers posted to the loop as a real wait does, its time the loop's.
        ProgramEnd programEnd(*loop, out, std::chrono::seconds(10), [this](platform::Duration d) {
            loop->waitForPost(std::chrono::steady_clock::now() + d);
            loop->advance(d);
        });
        end = &programEnd;
        std::mutex mutex;
        std::condition_variable ended;
        bool over = false;
        int status = 0;
        {
            ShellSession session(shell, lines, programEnd);
            std::thread typing([&] {
                typist();
                // A typist that went wrong leaves no session waiting long.
                std::unique_lock lock(mutex);
                if (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return over; })) programEnd.request();
            });
            status = session.runAtTerminal(*loop, editor);
            {
                const std::lock_guard lock(mutex);
                over = true;
            }
            ended.notify_one();
            typing.join();
        }
        // Every request the session's signals made is in.
        endedAtOnce = programEnd.atOnce();
        editorInUse = nullptr;
        return status;
    }

    PseudoTerminal terminal;
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect{20, 20, 280, 30});
    // Set on the main loop by the tap, and run there.
    std::function<void()> answer;
    ProgramEnd* end = nullptr;
    LineEditor* editorInUse = nullptr;
    bool endedAtOnce = false;
};

// An answer that comes while a command is half typed goes above it, and the line typed so far
// shows again under it, to be typed on.
TEST_F(ShellAtTerminalTest, AChangeWhileTypingGoesAboveTheLineTyped) {
    const int status = runAtTerminal([this] {
        terminal.type("tap 登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("(nothing changed)\n> "));
        terminal.type("sho");
        ASSERT_TRUE(terminal.showsAtCursor("> sho"));
        // The answer is read where it was set.
        loop->post([this] { answer(); });
        ASSERT_TRUE(terminal.showsAtCursor("~ label: 已登录\n> sho"));
        terminal.type("w 已登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("label: 已登录\n> "));
        terminal.type("quit\n");
    });
    EXPECT_EQ(status, 0);
    const std::string screen = "> tap 登录\n(nothing changed)\n~ label: 已登录\n> show 已登录\nlabel: 已登录\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// A log line, written on another thread, takes a line of its own above the line typed.
TEST_F(ShellAtTerminalTest, ALogLineGoesAboveTheLineTyped) {
    runAtTerminal([this] {
        terminal.type("tap 登");
        ASSERT_TRUE(terminal.showsAtCursor("> tap 登"));
        platform::log("======异步请求开始====== selTerGZ");
        ASSERT_TRUE(terminal.showsAtCursor("selTerGZ\n> tap 登"));
        terminal.type("录\nquit\n");
    });
    const std::string screen = "======异步请求开始====== selTerGZ\n> tap 登录\n(nothing changed)\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// `type` with a password field and no text asks for the text, which shows only as dots.
TEST_F(ShellAtTerminalTest, APasswordIsAskedForAndShowsAsDots) {
    runAtTerminal([this] {
        terminal.type("type 请输入密码\n");
        ASSERT_TRUE(terminal.showsAtCursor("请输入密码: "));
        terminal.type("demo12x\x7f" "3");
        ASSERT_TRUE(terminal.showsAtCursor("请输入密码: •••••••"));
        terminal.type("\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    EXPECT_EQ(password->text(), "demo123");
    const std::string screen = terminal.screenOnceItIs("> type 请输入密码\n请输入密码: •••••••\n~ field: ••••••• (placeholder 请输入密码)\n> quit\n");
    EXPECT_THAT(screen, Not(HasSubstr("demo")));
    EXPECT_THAT(screen, HasSubstr("> type 请输入密码\n请输入密码: •••••••\n"));
}

// A password typed on the command line is left on the screen as dots once the line is entered.
TEST_F(ShellAtTerminalTest, APasswordTypedOnTheLineIsLeftAsDots) {
    runAtTerminal([this] {
        terminal.type("type 请输入密码 demo123\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    EXPECT_EQ(password->text(), "demo123");
    const std::string screen = terminal.screenOnceItIs("> type 请输入密码 •••••••\n~ field: ••••••• (placeholder 请输入密码)\n> quit\n");
    EXPECT_THAT(screen, Not(HasSubstr("demo")));
}

// Ctrl-D ends the session only on an empty line, and leaves the cursor on a line of its own;
// what was typed before it without Enter is not run.
TEST_F(ShellAtTerminalTest, CtrlDEndsOnlyAnEmptyLineAndOnALineOfItsOwn) {
    const int status = runAtTerminal([this] {
        terminal.type("show\x04\x04");
        ASSERT_TRUE(terminal.showsAtCursor("> show"));
        terminal.type("\x15\x04");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(terminal.screenOnceItIs("> \n"), "> \n");
}

// An end asked for while a command is half typed (Ctrl-C) leaves it as typed and says the rest
// under it.
TEST_F(ShellAtTerminalTest, AnEndWhileTypingLeavesTheLineAsTyped) {
    runAtTerminal([this] {
        terminal.type("sho");
        ASSERT_TRUE(terminal.showsAtCursor("> sho"));
        end->request();
    });
    EXPECT_EQ(terminal.screenOnceItIs("> sho\n"), "> sho\n");
}

// A closed terminal reaches the program as the end of its input and as SIGHUP, from the terminal
// and, under an interactive shell, once more as the shell passes it on and leaves, in any order:
// that is one request, and the end waits for the change on its way, its status still telling.
TEST_F(ShellAtTerminalTest, AClosedTerminalIsOneRequestAndTheEndWaits) {
    const support::FreshLedger freshLedger;
    // A hang-up that comes after the session, as one raised too late would, is nobody's.
    struct sigaction previous = {};
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);
    for (int run = 0; run < 40; ++run) {
        const int hangUps = 1 + run % 2;
        SCOPED_TRACE("run " + std::to_string(run) + ", SIGHUP " + std::to_string(hangUps) + " times");
        std::shared_ptr<Change> change = ChangeLedger::open("upBtnWL 2", "宝马X5: fence alarm off");
        const auto write = change->sending("upBtnWL");
        // The answer comes once the program has read the end of the input.
        std::function<void()> answerOnceRead = [&] {
            if (!editorInUse || editorInUse->closed()) {
                change->answered(write, Change::Outcome::taken);
                change.reset();
            } else {
                loop->post(answerOnceRead);
            }
        };
        PseudoTerminal closing;
        const int status = runAt(closing, [&] {
            ASSERT_TRUE(closing.showsAtCursor("> "));
            std::thread window([&closing] { closing.hangUp(); });
            for (int i = 0; i < hangUps; ++i) std::raise(SIGHUP);
            window.join();
            loop->post(answerOnceRead);
        });
        loop->runUntilIdle();
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(endedAtOnce);
    }
    sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
}  // namespace tracker::shell
