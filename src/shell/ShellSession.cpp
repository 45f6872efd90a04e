#include "shell/ShellSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/RunLoop.h"
#include "shell/ConsoleShell.h"
#include "platform/core/Log.h"
#include "shell/CommandWords.h"
#include "shell/InputLines.h"
#include "shell/LineEditor.h"
#include "shell/ProgramEnd.h"
#include "shell/TerminalKeys.h"
#include "shell/TerminalMode.h"
#include "shell/TerminalSignals.h"

namespace tracker::shell {

ShellSession::ShellSession(ConsoleShell& shell, InputLines& lines, ProgramEnd& end)
    : shell_(shell), lines_(lines), end_(end), signals_({SIGINT, SIGTERM, SIGHUP}, [this](int signal) {
          if (signal == SIGHUP) {
              end_.hangUp();
          } else {
              end_.request();
          }
          // A script's wait for its next line ends too.
          lines_.wake();
          if (end_.atOnce()) endAtOnceWithoutWaiting();
      }) {}

int ShellSession::runScript() {
    while (!end_.requested()) {
        const auto line = lines_.next();
        if (end_.requested()) break;
        if (!line) {
            if (lines_.ended()) end_.request();
            continue;
        }
        if (!shell_.execute(*line)) end_.request();
    }
    return over(finalStatus(end_.finish()));
}

int ShellSession::runAtTerminal(platform::RunLoop& loop, LineEditor& editor) {
    const platform::LogSink previousLog = platform::setLogSink([&editor](std::string_view line) { editor.log(line); });
    editor_ = &editor;
    editor.showEndedLinesAs([this](std::string_view line) { return shell_.echoed(line); });
    TerminalKeys keys(loop, lines_, [this] {
        keysWaiting_ = true;
        readKeys();
    });
    keys_ = &keys;
    const TerminalSignals terminalSignals(loop, editor);
    editor.ask(kPrompt);
    while (!end_.requested()) {
        loop.runFor(platform::Duration::zero());
        if (end_.requested()) break;
        shell_.tellChangesWhileWaiting();
        // Timers that come due meanwhile run at the next turn, at most a glance late.
        loop.waitForPost(std::chrono::steady_clock::now() + kGlance);
    }
    // What the end says goes under the line; a second quit may be typed meanwhile.
    editor.leaveLine();
    if (!editor.closed()) {
        editor.ask("");
        // Keys that came while no line was asked for are read now.
        readKeys();
    }
    const int status = finalStatus(end_.finish());
    editor.leaveLine();
    editor.showEndedLinesAs({});
    platform::setLogSink(previousLog);
    return over(status);
}

int ShellSession::finalStatus(int endStatus) const {
    if (endStatus != 0) return endStatus;
    return shell_.refusedCommands() > 0 ? kCommandRefused : 0;
}

void ShellSession::endAtOnceWithoutWaiting() {
    std::unique_lock lock(overMutex_);
    if (overChanged_.wait_for(lock, kAtOnceGrace, [this] { return over_; })) return;
    // Whatever holds the main thread, the end is what it would be: nothing more is said, and no
    // terminal is left in the editor's mode.
    TerminalMode::restoreFound();
    std::_Exit(finalStatus(end_.statusAtOnce()));
}

int ShellSession::over(int status) {
    {
        const std::lock_guard lock(overMutex_);
        over_ = true;
    }
    overChanged_.notify_all();
    return status;
}

void ShellSession::readKeys() {
    // Keys read with an earlier line wait in the editor.
    while ((keysWaiting_ || editor_->hasKeys()) && !running_ && editor_->asking()) {
        keysWaiting_ = false;
        auto line = editor_->readKey();
        keys_->taken();
        if (line) {
            typed(std::move(*line));
        } else if (editor_->closed() && !end_.requested()) {
            // Ctrl-D, or the terminal closed: whichever way the hang-up came first.
            end_.hangUp();
        }
    }
}

void ShellSession::typed(std::string line) {
    if (end_.requested()) {
        if (ConsoleShell::isQuit(line)) {
            end_.request();
            return;
        }
        end_.refuseCommand();
        editor_->ask("");
        return;
    }
    if (secretFor_) {
        // Quoted whole, the text goes as it was typed.
        line = *std::exchange(secretFor_, std::nullopt) + " \"" + line + "\"";
    } else if (const auto field = shell_.secretField(line)) {
        secretFor_ = std::string(trimmed(line));
        editor_->ask(*field + ": ", true);
        return;
    }
    running_ = true;
    const bool goOn = shell_.execute(line);
    running_ = false;
    if (!goOn) {
        end_.request();
        return;
    }
    if (!end_.requested()) editor_->ask(kPrompt);
}

}  // namespace tracker::shell
