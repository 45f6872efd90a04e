/*
 * Starts a StandinServer with recording on and then off, fetches one URL through libcurl, and
 * checks both the answer and what the server kept.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <variant>

#include "platform/net/CurlHttp.h"
#include "standin/StandinServer.h"

namespace tracker::standin {
namespace {

// A server that does not record still answers, and keeps nothing of what it was sent.
TEST(StandinServerRecording, KeepsRequestsOnlyWhenAskedTo) {
    for (const Recording recording : {Recording::On, Recording::Off}) {
        SCOPED_TRACE(recording == Recording::On ? "recording" : "not recording");
        StandinServer server(recording);
        Reply reply;
        reply.body = "<ok/>";
        // The request goes to /login, yet this route for "/" is expected to answer it.
        server.route("/", reply);
        ASSERT_TRUE(server.start());

        platform::net::CurlHttp http;
        const auto outcome =
            http.blockingGet(server.baseUrl() + "/login?pwd=0cc175b9c0f1b6a831c399e269772661", std::chrono::seconds(5));
        ASSERT_TRUE(std::holds_alternative<platform::net::Response>(outcome));
        EXPECT_EQ(std::get<platform::net::Response>(outcome).body, "<ok/>");

        if (recording == Recording::On) {
            ASSERT_EQ(server.requestCount(), 1u);
            // The query is kept as sent, without its leading question mark.
            EXPECT_EQ(server.requests().front().query, "pwd=0cc175b9c0f1b6a831c399e269772661");
        } else {
            EXPECT_EQ(server.requestCount(), 0u);
            EXPECT_TRUE(server.requests().empty());
        }
        // Each pass stops its server before the next pass starts its own.
        server.stop();
    }
}

}  // namespace
}  // namespace tracker::standin
