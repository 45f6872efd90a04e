#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/CurlHttp.h"
#include "standin/StandinServer.h"
#include "support/ScriptedHttp.h"

namespace tracker::testing {

// Installs the default settings with these values over them.
inline void useSettings(std::initializer_list<std::pair<std::string_view, std::string>> values) {
    platform::Settings settings;
    for (const auto& [name, value] : values) EXPECT_TRUE(settings.set(name, value)) << name;
    platform::installSettings(std::move(settings));
}

// A main loop on the manual clock and the scripted transport; settings a test installs are put
// back to the defaults afterwards.
class ScriptedServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installMainLoop(loop);
        http = support::ScriptedHttp::install();
    }
    void TearDown() override {
        platform::net::installHttp(nullptr);
        platform::installSettings(platform::Settings());
    }

    // An XML answer with the given status.
    static support::Answer reply(long status, std::string body) { return {status, "text/xml", std::move(body)}; }

    std::shared_ptr<platform::RunLoop> loop =
        std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<support::ScriptedHttp> http;
};

// The real libcurl transport against the stand-in server on 127.0.0.1, with a main loop on the
// real clock that a test runs, with a bound, until its answer has come.
class WireFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installMainLoop(loop);
        platform::net::installHttp(std::make_shared<platform::net::CurlHttp>());
        ASSERT_TRUE(server.start()) << "no loopback port";
    }
    void TearDown() override {
        loop->runUntilIdle();  // requests let go of themselves on a later turn
        platform::net::installHttp(nullptr);
        server.stop();
        platform::installSettings(platform::Settings());
        platform::installMainLoop(nullptr);
    }

    // A header the server received; names compare without case, as HTTP has it.
    static std::optional<std::string> header(const standin::ReceivedRequest& request, std::string_view name) {
        for (const auto& [key, value] : request.headers) {
            if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
                return value;
            }
        }
        return std::nullopt;
    }

    // An answer of the SOAP service: XML in UTF-8 with the given status.
    static standin::Reply reply(int status, std::string body) {
        standin::Reply reply;
        reply.status = status;
        reply.contentType = "text/xml; charset=utf-8";
        reply.body = std::move(body);
        return reply;
    }

    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>();
    standin::StandinServer server;
};

}  // namespace tracker::testing
