// tracker-standin: the stand-in tracking service on 127.0.0.1 and a free port, until SIGINT or
// SIGTERM. It signs with the same web_key setting as the program (settings file or
// TRACKER_WEB_KEY). With --port-file PATH it writes its port there once it serves.
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/core/Settings.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"

int main(int argc, char** argv) {
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port-file") == 0 && i + 1 < argc) {
            portFile = argv[++i];
        } else {
            std::cerr << "usage: tracker-standin [--port-file PATH]\n";
            return 2;
        }
    }

    // The server's threads inherit the mask, so only sigwait below sees these signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const auto settings = platform::Settings::load();
    if (settings.secret("web_key").empty()) std::cerr << "tracker-standin: web_key is not set; requests are signed without a salt\n";
    tracker::standin::TrackerService service(settings.secret("web_key"), settings.value("service_namespace"));
    tracker::standin::StandinServer server(tracker::standin::Recording::Off);
    service.serve(server);
    if (!server.start()) {
        std::cerr << "tracker-standin: no port could be bound on 127.0.0.1\n";
        return 1;
    }
    if (!portFile.empty()) {
        const std::string temporary = portFile + ".part";
        std::ofstream(temporary) << server.port() << '\n';
        std::rename(temporary.c_str(), portFile.c_str());
    }
    std::cerr << "tracker-standin: serving on " << server.baseUrl() << '\n';

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
