#include "shell/ShellSession.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/LineEditor.h"
#include "shell/LoggedLines.h"
#include "shell/ProgramEnd.h"
#include "shell/PseudoTerminal.h"
#include "support/KeyWindowFixture.h"
#include "support/TempFolder.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;
using ::testing::HasSubstr;
using ::testing::Not;

// A variable of the environment set while this lives.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* was = getenv(name)) before_ = was;
        setenv(name, value, 1);
    }
    ~Variable() {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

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

// An arrow, Home, End, Delete or a function key in a password is a key, not text: the secret is
// typed on at its end.
TEST_F(ShellAtTerminalTest, AnEscapeSequenceIsAKeyNotTextInAPassword) {
    runAtTerminal([this] {
        terminal.type("type 请输入密码\n");
        ASSERT_TRUE(terminal.showsAtCursor("请输入密码: "));
        terminal.type("demo\x1b[D\x1b[D\x1b[H\x1b[F\x1b[3~\x1bOH\x1b[15~" "123");
        ASSERT_TRUE(terminal.showsAtCursor("请输入密码: •••••••"));
        terminal.type("\nquit\n");
    });
    EXPECT_EQ(password->text(), "demo123");
}

// A character cut short by Enter goes with its line: the next line is as typed.
TEST_F(ShellAtTerminalTest, ACharacterCutShortGoesWithItsLine) {
    runAtTerminal([this] {
        terminal.type("show 未登\xe5\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("show 未登录\xe4\xb8\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("show 未登录\nquit\n");
    });
    const std::string screen =
        "> show 未登\nno view named \"未登\"\n> show 未登录\nlabel: 未登录\n> show 未登录\nlabel: 未登录\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// Under a locale that is not UTF-8 the line is still edited by characters.
TEST_F(ShellAtTerminalTest, TheLineIsEditedAsUtf8UnderAnyLocale) {
    const Variable language("LANG", "C");
    const Variable all("LC_ALL", "C");
    runAtTerminal([this] {
        terminal.type("type 请输入密码 张三李四\x7f\x1b[DX\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    EXPECT_EQ(password->text(), "张三X李");
}

// A paste far past what a command line holds fills the line to its bound at once; the rest is
// refused.
TEST_F(ShellAtTerminalTest, TheLineTypedHoldsWhatACommandLineHolds) {
    runAtTerminal([this] {
        terminal.type("show " + std::string(100'000, 'x') + "\n");
        const std::string held(InputLines::kMostLineBytes - std::string("show ").size(), 'x');
        EXPECT_TRUE(terminal.showsAtCursor("no view named \"" + held + "\"\n> "));
        terminal.type("quit\n");
    });
}

// Up and Ctrl-P recall the lines of the run, a password as its dots; Ctrl-R finds one.
TEST_F(ShellAtTerminalTest, TheLinesOfTheRunAreRecalledWithPasswordsAsDots) {
    runAtTerminal([this] {
        terminal.type("type 请输入密码 demo123\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("show 未登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("label: 未登录\n> "));
        // Enter is a carriage return: a line feed ends the search alone.
        terminal.type("\x12show");
        ASSERT_TRUE(terminal.showsAtCursor("未登录"));
        terminal.type("\r");
        ASSERT_TRUE(terminal.showsAtCursor("label: 未登录\n> "));
        terminal.type("\x1b[A");
        ASSERT_TRUE(terminal.showsAtCursor("> show 未登录"));
        terminal.type("\x10");
        ASSERT_TRUE(terminal.showsAtCursor("> type 请输入密码 •••••••"));
        terminal.type("\x15quit\n");
    });
    EXPECT_EQ(password->text(), "demo123");
}

// Tab completes a command's word, and a file's name only after a command that takes one; no
// other word lists the folder.
TEST_F(ShellAtTerminalTest, TabCompletesCommandsAndFilesOnlyWhereAFileGoes) {
    const support::TempFolder scratch;
    support::writeFile(scratch / "picture.png", "");
    runAtTerminal([&] {
        terminal.type("sn\t");
        ASSERT_TRUE(terminal.showsAtCursor("> snap "));
        terminal.type("\x15" "camera " + (scratch / "pic").string() + "\t");
        ASSERT_TRUE(terminal.showsAtCursor("picture.png "));
        terminal.type("\x15tap " + (scratch / "pic").string() + "\t\t\x15tap 登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("(nothing changed)\n> "));
        terminal.type("quit\n");
    });
    const std::string screen = "> tap 登录\n(nothing changed)\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// The stand-in's notes, handed on a descriptor, go above the line typed as log lines do.
TEST_F(ShellAtTerminalTest, TheStandInsNotesGoAboveTheLineTyped) {
    int notes[2];
    ASSERT_EQ(pipe(notes), 0);
    {
        const LoggedLines logged(notes[0]);
        runAtTerminal([&] {
            terminal.type("show 未登");
            ASSERT_TRUE(terminal.showsAtCursor("> show 未登"));
            const std::string note = "tracker-standin: selTerGZ call 3: held 3000 ms after handling\n";
            ASSERT_EQ(write(notes[1], note.data(), note.size()), static_cast<ssize_t>(note.size()));
            ASSERT_TRUE(terminal.showsAtCursor("handling\n> show 未登"));
            terminal.type("录\nquit\n");
        });
    }
    close(notes[0]);
    close(notes[1]);
    const std::string screen =
        "tracker-standin: selTerGZ call 3: held 3000 ms after handling\n> show 未登录\nlabel: 未登录\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// A refused `type` into a view that holds a password field leaves its text as dots, and names the
// field inside.
TEST_F(ShellAtTerminalTest, ARefusedTypeIntoAViewHoldingAPasswordShowsDots) {
    auto holder = std::make_shared<ImageView>(Rect{0, 200, 320, 44}, "密码");
    auto inside = std::make_shared<TextField>(Rect{100, 0, 200, 44});
    inside->setPlaceholder("请再次输入密码");
    inside->setSecureTextEntry(true);
    holder->addSubview(inside);
    password->superview()->addSubview(holder);
    runAtTerminal([this] {
        terminal.type("type 密码 demo123\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    const std::string screen =
        "> type 密码 •••••••\ncannot type into \"密码\": it is no field; the field in it is \"请再次输入密码\"\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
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

// A line left during a search (Ctrl-R), as the end leaves it, ends the search: the next line asked
// for takes its keys.
TEST(LineEditorTest, ALineLeftDuringASearchEndsTheSearch) {
    setenv("TERM", "xterm", 1);
    PseudoTerminal terminal;
    LineEditor editor(terminal.in(), terminal.out(), terminal.out());
    // The line the keys end, read once they come, or none.
    const auto lineTyped = [&](std::string_view keys) {
        terminal.type(keys);
        pollfd input{fileno(terminal.in()), POLLIN, 0};
        std::optional<std::string> line;
        for (int bound = 10'000; !line && poll(&input, 1, bound) > 0; bound = 0) line = editor.readKey();
        return line;
    };
    editor.ask("> ");
    EXPECT_EQ(lineTyped("\x12sho"), std::nullopt);
    editor.leaveLine();
    editor.ask("");
    EXPECT_EQ(lineTyped("quit\r"), "quit");
    editor.leaveLine();
}

}  // namespace
}  // namespace tracker::shell
