#include "shell/ShellSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <memory>
#include <sstream>
#include <string>

#include "platform/kits/KitReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/ProgramEnd.h"
#include "support/KeyWindowFixture.h"
#include "support/ProgramEndInput.h"

namespace tracker::shell {
namespace {

using namespace platform::ui;

// Output that hands the test what was written so far at each flush: the shell flushes once it
// has said something and waits.
class WatchedOutput : public std::stringbuf {
public:
    std::function<void(const std::string&)> onFlush;

protected:
    int sync() override {
        if (onFlush) onFlush(str());
        return std::stringbuf::sync();
    }
};

// A sign-in whose answer comes later, on the loop, as a transport's does.
class ShellAtTerminalTest : public support::KeyWindowFixture {
protected:
    ShellAtTerminalTest() {
        auto screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        auto state = std::make_shared<Label>(Rect{20, 60, 280, 30}, "未登录");
        screen->view()->addSubview(state);
        auto button = std::make_shared<Button>(Rect{20, 100, 280, 44});
        button->setTitle("登录");
        button->addTarget(ControlEvent::TouchUpInside, [this, state](Control&) {
            answer = [state] { state->setText("已登录"); };
        });
        screen->view()->addSubview(button);
    }

    int runAtTerminal() {
        InputLines lines(input.reading());
        std::istringstream unused;
        std::ostream out(&output);
        ConsoleShell shell(unused, out, {.echo = false, .wait = {}});
        shell.setPrompt("> ");
        std::ostringstream endWords;
        ProgramEnd end(*loop, endWords, std::chrono::seconds(10), [this](platform::Duration d) { loop->advance(d); });
        ShellSession session(shell, lines, end);
        return session.runAtTerminal(*loop);
    }

    support::InputPipe input;
    WatchedOutput output;
    std::function<void()> answer;
};

// The answer that comes while nobody types is told at once, in the prompt's place, and the prompt
// comes again under it.
TEST_F(ShellAtTerminalTest, AnAnswerWhileTheShellWaitsIsToldAsItComes) {
    input.write("tap 登录\n");
    // Ends the session once the answer is told, or, should it never be, after a bound.
    std::mutex mutex;
    std::condition_variable toldChange;
    bool told = false;
    std::thread quitter;
    output.onFlush = [&](const std::string& said) {
        if (answer && said.ends_with("(nothing changed)\n> ")) {
            loop->post(std::exchange(answer, {}));
            quitter = std::thread([&] {
                std::unique_lock lock(mutex);
                toldChange.wait_for(lock, std::chrono::seconds(10), [&] { return told; });
                input.write("quit\n");
            });
        }
        if (said.ends_with("~ label: 已登录\n> ")) {
            const std::lock_guard lock(mutex);
            told = true;
            toldChange.notify_one();
        }
    };
    EXPECT_EQ(runAtTerminal(), 0);
    quitter.join();
    EXPECT_EQ(output.str(), "> (nothing changed)\n> \r\x1b[K~ label: 已登录\n> ");
}

// Nothing changed, nothing is said: the prompt stays as it is.
TEST_F(ShellAtTerminalTest, AWaitWithoutChangesSaysNothing) {
    input.write("show\n");
    output.onFlush = [this](const std::string& said) {
        if (said.ends_with("button: 登录\n> ")) input.write("quit\n");
    };
    EXPECT_EQ(runAtTerminal(), 0);
    EXPECT_EQ(output.str(), "> label: 未登录\nbutton: 登录\n> ");
}

// What a kit reports while nobody types (a video that ends) takes the prompt's place too.
TEST_F(ShellAtTerminalTest, AKitReportWhileTheShellWaitsTakesThePromptsPlace) {
    input.write("show\n");
    bool reported = false;
    output.onFlush = [&](const std::string& said) {
        if (reported || !said.ends_with("button: 登录\n> ")) return;
        reported = true;
        platform::kits::reportKitAction("phone: video ended");
        input.write("quit\n");
    };
    EXPECT_EQ(runAtTerminal(), 0);
    EXPECT_EQ(output.str(), "> label: 未登录\nbutton: 登录\n> \r\x1b[Kphone: video ended\n> ");
}

}  // namespace
}  // namespace tracker::shell
