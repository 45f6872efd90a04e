#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/CurlHttp.h"
#include "platform/ui/Window.h"
#include "standin/StandinServer.h"
#include "standin/TrackerService.h"

namespace tracker::testing {

// The stand-in tracking service on 127.0.0.1, the program's settings pointing at it, the libcurl
// transport and a main loop on the real clock, as the program runs.
class StandinServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kWebKey = "Kx7demo0salt1234abcd";

    StandinServiceFixture() {
        service.serve(server);
        started = server.start();
        platform::installMainLoop(loop);
        platform::installSettings(settingsFor(kWebKey));
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::installKeychain(std::make_shared<platform::MemoryKeychain>());
        platform::net::installHttp(std::make_shared<platform::net::CurlHttp>());
    }
    ~StandinServiceFixture() override {
        platform::ui::Window::resetKey();
        loop->runUntilIdle();
        platform::net::installHttp(nullptr);
        server.stop();
    }

    void SetUp() override { ASSERT_TRUE(started) << "no loopback port"; }

    platform::Settings settingsFor(const std::string& webKey) const {
        platform::Settings settings;
        const std::string host = "127.0.0.1:" + std::to_string(server.port());
        settings.set("service_host", host);
        settings.set("soap_url", "http://" + host);
        settings.set("time_server_url", "http://" + host + "/");
        settings.set("web_key", webKey);
        return settings;
    }

    // Runs the main loop until `done` holds or five seconds have passed; answers arrive on the
    // loop, so it wakes as soon as one does.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            loop->runFor(std::chrono::milliseconds(20));
        }
        return true;
    }

    standin::TrackerService service{platform::Secret(kWebKey), "http://tempuri.org/"};
    standin::StandinServer server;
    bool started = false;
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>();
};

}  // namespace tracker::testing
