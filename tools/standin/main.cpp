// tracker-standin: the stand-in tracking service on 127.0.0.1 and a free port, until SIGINT or
// SIGTERM. It signs with the same web_key setting as the program (settings file or
// TRACKER_WEB_KEY) and writes its times in the zone of service_utc_offset, as the program reads
// them, and pays pack orders as the program's payment kit does (payment_kit_outcome). With
// --port-file PATH it writes its port there once it serves (and ends with status 1
// when it cannot); the other options hold
// back, fail or drop the answers of chosen methods it serves, or make every call wait a random
// while (see --help).
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Settings.h"
#include "standin/PortFile.h"
#include "standin/StandinOptions.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"

namespace {

constexpr const char* kUsage =
    "usage: tracker-standin [--port-file PATH] [--delay METHOD[#N]=MS] [--hold METHOD[#N]=MS]\n"
    "                       [--fail METHOD[#N]=CODE|drop] [--jitter MS [--seed N]] [--help]\n"
    "\n"
    "Serves the stand-in tracking service on 127.0.0.1 and a free port until SIGINT or SIGTERM.\n"
    "It signs with the web_key setting (settings file or TRACKER_WEB_KEY) and writes its times in\n"
    "the zone of the service_utc_offset setting (TRACKER_SERVICE_UTC_OFFSET, default UTC+8).\n"
    "A pack order adds its messages to the device's SMS balance when the payment_kit_outcome\n"
    "setting (TRACKER_PAYMENT_KIT_OUTCOME, default 9000) pays it, as the program's kit does.\n"
    "It serves up to 4096 connections at once (fewer when few files may be open) and closes a\n"
    "connection whose request has not come whole within 2 seconds, or whose client has taken\n"
    "nothing of its answer for 5 seconds. While all connections hold 256 MiB of requests and\n"
    "answers, a further request or answer is answered 503.\n"
    "\n"
    "  --port-file PATH          write the port there once serving (status 1 when it cannot)\n"
    "  --delay METHOD[#N]=MS     wait MS milliseconds before handling the call: the service's\n"
    "                            state is still the old one while it waits\n"
    "  --hold METHOD[#N]=MS      handle the call at once (state changed), then hold its answer\n"
    "                            back for MS milliseconds\n"
    "  --fail METHOD[#N]=CODE    answer the result CODE (digits, or a minus and digits, as -1)\n"
    "                            without handling the call\n"
    "  --fail METHOD[#N]=drop    handle the call, then close its connection unanswered\n"
    "  --jitter MS               wait a random time of up to MS milliseconds before handling\n"
    "                            each call, so that calls sent close together change the\n"
    "                            service's state in any order\n"
    "  --seed N                  the jitter's seed: the same seed gives each call the same wait\n"
    "                            (by default a new seed, told on standard error)\n"
    "\n"
    "METHOD is a form route method (GET /gpsAPI.asmx/METHOD) or a SOAP method the stand-in\n"
    "serves, e.g. selCS or getTerminalBySnB (case counts; another is refused); #N picks only the\n"
    "method's Nth call since the start (1 is the first), otherwise every call. Each option may be\n"
    "given many times; waits of one call add up.\n"
    "Each call an option acts on is told on standard error.\n"
    "Example: --hold selCS#2=5000 --fail commYL=drop\n";

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = tracker::standin::StandinOptions::parse(std::vector<std::string_view>(argv + 1, argv + argc));
    if (const auto* refusal = std::get_if<tracker::standin::StandinOptions::Refusal>(&parsed)) {
        std::cerr << "tracker-standin: " << refusal->reason << "; see --help\n";
        return 2;
    }
    auto options = std::get<tracker::standin::StandinOptions>(parsed);
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }

    // The server's threads inherit the mask, so only sigwait below sees these signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Each connection takes a file; a server may have as many as it is allowed.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    const auto settings = platform::Settings::load();
    if (settings.secret("web_key").empty()) std::cerr << "tracker-standin: web_key is not set; requests are signed without a salt\n";
    tracker::standin::TrackerService service(settings.secret("web_key"), settings.value("service_namespace"),
                                             settings.seconds("service_utc_offset"),
                                             settings.value("payment_kit_outcome"));
    for (auto& rule : options.rules) service.answers().add(std::move(rule));
    if (options.jitter) {
        const std::uint64_t seed = options.seed.value_or(std::random_device()());
        service.answers().jitter(tracker::standin::RequestJitter(*options.jitter, seed));
        std::cerr << "tracker-standin: every call waits up to " << options.jitter->count() << " ms, seed " << seed << '\n';
    }
    service.answers().reportTo([](const std::string& note) { std::cerr << "tracker-standin: " + note + "\n"; });
    tracker::standin::StandinServer server(tracker::standin::Recording::Off);
    service.serve(server);
    if (!server.start()) {
        std::cerr << "tracker-standin: could not bind a port on 127.0.0.1 or start serving\n";
        return 1;
    }
    if (!options.portFile.empty()) {
        if (const auto why = tracker::standin::PortFile::write(options.portFile, server.port()); !why.empty()) {
            std::cerr << "tracker-standin: could not write the port file " << options.portFile << ": " << why << '\n';
            server.stop();
            return 1;
        }
    }
    std::cerr << "tracker-standin: serving on " << server.baseUrl() << '\n';

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
