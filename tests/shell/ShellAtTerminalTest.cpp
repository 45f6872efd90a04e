#include "shell/ShellSession.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <readline/readline.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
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
#include "service/ledger/ChangeLedger.h"
#include "support/FreshLedger.h"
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
    // The window narrows to `columns`, and the editor has been told (on the loop, where it is read)
    // before the typist goes on.
    void narrowTo(unsigned short columns) {
        // The session hears the window's signals once it asks for its first line.
        ASSERT_TRUE(terminal.showsAtCursor("> "));
        terminal.resize(columns);
        std::raise(SIGWINCH);
        auto told = std::make_shared<std::promise<void>>();
        auto look = std::make_shared<std::function<void()>>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        *look = [this, told, look, columns, until] {
            int rows = 0;
            int width = 0;
            rl_get_screen_size(&rows, &width);
            if (width == columns) {
                told->set_value();
            } else if (std::chrono::steady_clock::now() < until) {
                loop->post(*look);
                return;
            }
            *look = {};
        };
        loop->post(*look);
        EXPECT_EQ(told->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the editor was not told of the width";
    }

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

// Readline cannot put back a terminal that hung up, and still counts it as set up: an editor on
// the next terminal sets that one up all the same, keys unechoed and read one by one.
TEST(LineEditorTest, AnEditorAfterAHungUpTerminalSetsUpItsOwn) {
    setenv("TERM", "xterm", 1);
    {
        PseudoTerminal closed;
        LineEditor editor(closed.in(), closed.out(), closed.out());
        closed.hangUp();
    }
    PseudoTerminal terminal;
    const LineEditor editor(terminal.in(), terminal.out(), terminal.out());
    EXPECT_EQ(terminal.mode().c_lflag & (ICANON | ECHO), 0u);
}

// Keys typed while a command runs, read by no line, are read once the end asks for one: a second
// quit typed then ends the end's wait at once.
TEST_F(ShellAtTerminalTest, AQuitTypedWhileACommandRunsIsHeardByTheEnd) {
    const support::FreshLedger freshLedger;
    std::shared_ptr<Change> change = ChangeLedger::open("upBtnWL 2", "宝马X5: fence alarm off");
    change->sending("upBtnWL");
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    auto hold = std::make_shared<Button>(Rect{20, 200, 280, 44});
    hold->setTitle("等待");
    hold->addTarget(ControlEvent::TouchUpInside, [&](Control&) {
        {
            const std::lock_guard lock(mutex);
            running = true;
        }
        changed.notify_all();
        // The loop runs under the command until the keys typed meanwhile are told of; then the end
        // is asked for (SIGTERM).
        loop->waitForPost(std::chrono::steady_clock::now() + std::chrono::seconds(10));
        loop->runUntilIdle();
        end->request();
    });
    window->rootViewController()->view()->addSubview(hold);
    const int status = runAtTerminal([&] {
        terminal.type("tap 等待\n");
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return running; }));
        terminal.type("quit\n");
    });
    EXPECT_TRUE(endedAtOnce);
    EXPECT_EQ(status, 1);
    const std::string screen = "> tap 等待\n(nothing changed)\nquit\n"
                               "ending: waiting for the answers of 1 change (quit again, or Ctrl-C, to end at once):\n"
                               "  宝马X5: fence alarm off (on its way)\n"
                               "ending at once; the service may not hold:\n"
                               "  宝马X5: fence alarm off\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
}

// The window narrowed to 30 columns: the line typed wraps, and a change told above it takes all of
// its rows away before it is drawn again under it.
TEST_F(ShellAtTerminalTest, TheLineFollowsTheWindowsWidth) {
    runAtTerminal([this] {
        narrowTo(30);
        terminal.type("show " + std::string(40, 'x'));
        ASSERT_TRUE(terminal.showsAtCursor(std::string(15, 'x')));
        platform::log("arrival");
        const std::string wrapped = "> show " + std::string(23, 'x') + "\n" + std::string(17, 'x');
        EXPECT_EQ(terminal.screenOnceItIs("arrival\n" + wrapped), "arrival\n" + wrapped);
        end->request();
    });
}

// A password prompt wider than the window is drawn again in place at each key, its wrapped dots
// under its first row, not a row a key.
TEST_F(ShellAtTerminalTest, AWrappedPasswordIsDrawnInPlace) {
    runAtTerminal([this] {
        narrowTo(20);
        terminal.type("type 请输入密码\n");
        ASSERT_TRUE(terminal.showsAtCursor("请输入密码: "));
        terminal.type("abcdefghijklmnopqrst");
        const std::string dots = "请输入密码: ••••••••\n••••••••••••";
        EXPECT_EQ(terminal.screenOnceItIs("> type 请输入密码\n" + dots), "> type 请输入密码\n" + dots);
        terminal.type("\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    EXPECT_EQ(password->text(), "abcdefghijklmnopqrst");
}

// The job stopped (Ctrl-Z) and brought back (fg): its shell left the terminal echoing whole lines
// and wrote under the line typed; going on, the editor's mode comes back and the line shows again
// under the shell's lines, to be typed on.
TEST_F(ShellAtTerminalTest, AJobBroughtBackGetsItsModeAndLineAgain) {
    runAtTerminal([this] {
        terminal.type("sho");
        ASSERT_TRUE(terminal.showsAtCursor("> sho"));
        const int fd = fileno(terminal.in());
        termios mode = {};
        ASSERT_EQ(tcgetattr(fd, &mode), 0);
        mode.c_lflag |= ICANON | ECHO;
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &mode), 0);
        const std::string shellLines = "\n[1]+  Stopped    tracker\n$ fg\n";
        ASSERT_EQ(write(fileno(terminal.out()), shellLines.data(), shellLines.size()),
                  static_cast<ssize_t>(shellLines.size()));
        std::raise(SIGCONT);
        ASSERT_TRUE(terminal.showsAtCursor("$ fg\n> sho"));
        ASSERT_EQ(tcgetattr(fd, &mode), 0);
        EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u);
        terminal.type("w 已登录\n");
        ASSERT_TRUE(terminal.showsAtCursor("\n> "));
        terminal.type("quit\n");
    });
    const std::string screen = "> sho\n[1]+  Stopped    tracker\n$ fg\n> show 已登录\nno view named \"已登录\"\n> quit\n";
    EXPECT_EQ(terminal.screenOnceItIs(screen), screen);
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
