// The program: installs the real seams, launches the application and drives it from the console
// shell on standard input.
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ScreenNavigation.h"
#include "app/ScreenRegistry.h"
#include "navigation/Navigation.h"
#include "platform/core/ConfigDirectory.h"
#include "platform/core/FileKeychain.h"
#include "platform/core/FilePreferences.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/PaymentKeyFiles.h"
#include "platform/net/CurlHttp.h"
#include "platform/ui/ControllerRegistry.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/ConsoleShell.h"
#include "shell/InputLines.h"
#include "shell/LineEditor.h"
#include "shell/LoggedLines.h"
#include "shell/ManualClockWait.h"
#include "shell/ProgramEnd.h"
#include "shell/ProgramUsage.h"
#include "shell/ShellSession.h"

namespace {

// A piped script may run on a manual clock: its waits then cost no time. A person at a terminal
// always has real time.
bool manualClockFor(bool terminal) {
    return platform::settings().value("shell_clock") == "manual" && !terminal;
}

std::shared_ptr<platform::net::CurlHttp> installSeams(bool manualClock, const platform::net::CurlOptions& curlOptions) {
    if (manualClock) {
        platform::installMainLoop(std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>()));
    }
    platform::installPreferences(
        std::make_shared<platform::FilePreferences>(platform::FilePreferences::defaultFile()));
    platform::installKeychain(std::make_shared<platform::FileKeychain>(platform::FileKeychain::defaultFile()));
    auto transport = std::make_shared<platform::net::CurlHttp>(curlOptions);
    platform::net::installHttp(transport);

    // The screen's pixels a point, for the pictures of the screen; the settings take no other
    // value than a number from 1 to 4.
    const std::string scaleText = platform::settings().value("screen_scale");
    platform::ui::Screen screen = platform::ui::screen();
    std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), screen.scale);
    platform::ui::installScreen(screen);
    return transport;
}

// Without its manifest every image is missing: buttons show no picture and snap draws none.
void reportMissingResources() {
    const auto& images = platform::ui::ImageStore::shared();
    if (images.listed()) return;
    platform::log("resources: no images.manifest in " + images.folder().string() +
                  ", so no image is shown; set TRACKER_RESOURCES to the folder that holds it (resources in the "
                  "source tree)");
}

// The stand-in service's notes, on the descriptor start-program.sh hands on, go where the program's
// own log lines go: at a terminal, above the line typed, not into it.
std::optional<tracker::shell::LoggedLines> serviceNotes() {
    const char* named = std::getenv("TRACKER_STANDIN_NOTES_FD");
    const std::string_view text = named ? named : "";
    int fd = -1;
    if (std::from_chars(text.data(), text.data() + text.size(), fd).ec != std::errc{} || fd < 0) return std::nullopt;
    return std::optional<tracker::shell::LoggedLines>(std::in_place, fd);
}

// Nothing the person does is kept in a configuration folder that cannot be written: said once,
// in the transcript, before anything is typed.
void tellUnwritableConfiguration() {
    const auto folder = platform::configDirectory();
    if (auto why = platform::whyUnwritable(folder)) {
        std::cout << "settings: " << folder.string() << " cannot be written (" << *why
                  << "), so the login and preferences will not be kept\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit fails the write that meets it (told as any failed write), not the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader gone (a closed pipe, a closed terminal) fails the writes, not the program: the
    // changes on their way are still waited for.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (auto status = tracker::shell::ProgramUsage::answer(arguments, std::cout, std::cerr)) return *status;

    const auto notes = serviceNotes();
    platform::installSettings(platform::Settings::load());
    platform::kits::reportPaymentKeyFiles(platform::settings());
    reportMissingResources();
    const bool terminal = isatty(STDIN_FILENO) != 0;
    const bool manualClock = manualClockFor(terminal);
    // Not held here: the transport must go when it is uninstalled at the end.
    // Read once: a bad value is reported once, and the shell's wait is bound by the same deadline.
    const auto curlOptions = platform::net::CurlOptions::fromSettings(platform::settings());
    const std::weak_ptr<platform::net::CurlHttp> transport = installSeams(manualClock, curlOptions);
    tracker::registerScreens(platform::ui::controllerRegistry());
    tracker::installNavigation(std::make_shared<tracker::ScreenNavigation>());

    auto delegate = std::make_shared<tracker::AppDelegate>();
    delegate->applicationDidFinishLaunchingWithOptions();
    platform::mainLoop().runUntilIdle();

    // At a terminal the line typed is edited in place, and all the program writes goes above it.
    std::optional<tracker::shell::LineEditor> editor;
    if (terminal) {
        std::setlocale(LC_CTYPE, "");
        editor.emplace(stdin, stdout, stderr);
    }
    std::ostream out(terminal ? &editor->output() : std::cout.rdbuf());
    // The end lets the loop run in real time, on a manual clock too: the answers it waits for take
    // real time, and so does its bound.
    tracker::shell::ProgramEnd end(platform::mainLoop(), out, curlOptions.requestDeadline,
                                   [manualClock](platform::Duration step) {
                                       auto& loop = platform::mainLoop();
                                       if (!manualClock) return loop.runFor(step);
                                       const auto from = std::chrono::steady_clock::now();
                                       loop.waitForPost(from + step);
                                       loop.advance(std::chrono::steady_clock::now() - from);
                                   });
    // Memory that runs out where no answer can fail in its place ends the program through its end,
    // which names the changes not answered.
    platform::mainLoop().setOutOfMemoryHandler([&end, &out] {
        out << "not enough memory to go on: the program ends\n" << std::flush;
        end.request();
    });
    // A configuration folder another program keeps locked is waited for in real time, and no
    // longer once the end is asked for: a signal ends the program meanwhile.
    platform::FolderLock::installWait(std::make_shared<platform::SteadyClock>(), [&end](platform::Duration step) {
        std::this_thread::sleep_for(step);
        return !end.requested();
    });
    std::function<void(platform::Duration)> wait;
    if (manualClock) {
        wait = tracker::shell::ManualClockWait(
            platform::mainLoop(), [transport, &end]() -> std::size_t {
                auto http = transport.lock();
                return http && !end.requested() ? http->requestsInFlight() : 0;
            },
            curlOptions.requestDeadline);
    } else {
        wait = [](platform::Duration d) { platform::mainLoop().runFor(d); };
    }
    // A piped script reads back as a transcript: each command is printed before its effect. Once
    // the program is ending, a command's wait ends at once: the end waits for what it must.
    tracker::shell::ConsoleShell::Options options{.echo = !terminal, .wait = end.cutShort(wait)};
    tracker::shell::ConsoleShell shell(std::cin, out, std::move(options));
    tellUnwritableConfiguration();
    out << shell.openingText() << std::flush;
    tracker::shell::InputLines lines(STDIN_FILENO);
    tracker::shell::ShellSession session(shell, lines, end);
    int status = 0;
    if (terminal) {
        out << "type help for the commands\n" << std::flush;
        status = session.runAtTerminal(platform::mainLoop(), *editor);
    } else {
        status = session.runScript();
    }

    // Screens go while the seams they use are still there; the transport's worker posts to the
    // main loop, so it goes before the loop.
    platform::ui::Window::resetKey();
    delegate.reset();
    platform::mainLoop().runUntilIdle();
    // Ending the transport cancels what is still in flight; the requests let go of themselves
    // and of what their callbacks hold on the loop's next turn.
    platform::net::installHttp(nullptr);
    platform::mainLoop().runUntilIdle();
    platform::FolderLock::installWait(nullptr, {});
    platform::mainLoop().setOutOfMemoryHandler(nullptr);
    return status;
}
