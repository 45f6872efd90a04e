#include "shell/ShellSession.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/RunLoop.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/ProgramEnd.h"

namespace tracker::shell {

ShellSession::ShellSession(ConsoleShell& shell, InputLines& lines, ProgramEnd& end)
    : shell_(shell), lines_(lines), end_(end), signals_([this] {
          end_.request();
          // A script's wait for its next line ends too.
          lines_.wake();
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
    return finalStatus(end_.finish());
}

int ShellSession::runAtTerminal(platform::RunLoop& loop) {
    std::atomic<bool> over = false;
    std::thread reader([this, &loop, &over] {
        while (!over) {
            if (auto line = lines_.next()) {
                loop.post([this, line = std::move(*line)] { typed(line); });
            } else if (lines_.ended()) {
                loop.post([this] {
                    if (!end_.requested()) end_.request();
                });
                return;
            }
        }
    });
    shell_.promptForCommand();
    while (!end_.requested()) {
        loop.runFor(platform::Duration::zero());
        if (end_.requested()) break;
        shell_.tellChangesWhileWaiting();
        // Timers that come due meanwhile run at the next turn, at most a glance late.
        loop.waitForPost(std::chrono::steady_clock::now() + kGlance);
    }
    const int status = finalStatus(end_.finish());
    over = true;
    lines_.wake();
    reader.join();
    return status;
}

int ShellSession::finalStatus(int endStatus) const {
    if (endStatus != 0) return endStatus;
    return shell_.refusedCommands() > 0 ? kCommandRefused : 0;
}

void ShellSession::typed(const std::string& line) {
    if (!end_.requested()) {
        if (!shell_.execute(line)) {
            end_.request();
            return;
        }
        shell_.promptForCommand();
    } else if (ConsoleShell::isQuit(line)) {
        end_.request();
    } else {
        end_.refuseCommand();
    }
}

}  // namespace tracker::shell
