#include "shell/ShellSession.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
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
    int runAtTerminal(const std::function<void()>& typist) {
        InputLines lines(fileno(terminal.in()));
        LineEditor editor(terminal.in(), terminal.out(), terminal.out());
        std::istringstream unused;
        std::ostream out(&editor.output());
        ConsoleShell shell(unused, out, {.echo = false, .wait = {}});
        ProgramEnd programEnd(*loop, out, std::chrono::seconds(10), [this](platform::Duration d) { loop->advance(d); });
        end = &programEnd;
        ShellSession session(shell, lines, programEnd);
        std::mutex mutex;
        std::condition_variable ended;
        bool over = false;
        std::thread typing([&] {
            typist();
            // A typist that went wrong leaves no session waiting long.
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return over; })) programEnd.request();
        });
        const int status = session.runAtTerminal(*loop, editor);
        {
            const std::lock_guard lock(mutex);
            over = true;
        }
        ended.notify_one();
        typing.join();
        return status;
    }

    PseudoTerminal terminal;
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect{20, 20, 280, 30});
    std::function<void()> answer;
    ProgramEnd* end = nullptr;
};

// An answer that comes while a command is half typed goes above it, and the line typed so far
// shows again under it, to be typed on.
TEST_F(ShellAtTerminalTest, AChangeWhileTypingGoesAboveTheLineTyped) {
    const int status = runAtTerminal([this] {
        terminal.type("tap 登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("(nothing changed)\n> "));
        terminal.type("sho");
        ASSERT_TRUE(terminal.showsAtCursor("> sho"));
        loop->post(answer);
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

}  // namespace
}  // namespace tracker::shell
