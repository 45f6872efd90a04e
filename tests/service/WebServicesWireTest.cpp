/*
 * Tests the delegate-based WebServices client over the real curl transport against a server on
 * 127.0.0.1. The endpoint and namespace come from installed Settings, not from per-call arguments,
 * and SoapHelper builds the envelope. A Delegate records each finished result or failure and stops
 * the loop, so the test resumes as soon as one arrives. The test then checks the recorded request
 * header by header and resets every global install at the end.
 */
#include "service/WebServices.h"

#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/CurlHttp.h"
#include "service/SoapHelper.h"
#include "standin/StandinServer.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

// Finds a header by name, ignoring case, and returns the first match or nullopt. Keys of a
// different length never match.
std::optional<std::string> header(const standin::ReceivedRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return value;
        }
    }
    return std::nullopt;
}

// Collects delegate calls in arrival order and stops the loop on each one. It holds the loop by
// reference, so the loop must outlive it; here both last until the end of the test.
class Delegate : public WebServiceDelegate {
public:
    explicit Delegate(platform::RunLoop& loop) : loop_(loop) {}
    void requestFinishedMessage(const SoapResult& result) override {
        finished.push_back(result);
        loop_.stop();
    }
    void requestFailedMessage(const platform::net::Error& error) override {
        failures.push_back(error);
        loop_.stop();
    }
    std::vector<SoapResult> finished;
    std::vector<platform::net::Error> failures;

private:
    platform::RunLoop& loop_;
};

// The real transport against the stand-in server on 127.0.0.1.
TEST(WebServicesWireTest, AsynchronousCallOnTheWire) {
    auto loop = std::make_shared<platform::RunLoop>();
    platform::installMainLoop(loop);
    platform::net::installHttp(std::make_shared<platform::net::CurlHttp>());
    standin::StandinServer server;
    ASSERT_TRUE(server.start());
    platform::Settings values;
    values.set("service_namespace", "http://tempuri.org/");
    // The trailing slash is kept on the wire: the route is registered at "/svc/" and the recorded
    // path is checked against "/svc/".
    values.set("web_services_url", server.baseUrl() + "/svc/");
    platform::installSettings(std::move(values));

    standin::Reply reply;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                 "<upInfoResponse xmlns=\"http://tempuri.org/\"><upInfoResult>1</upInfoResult></upInfoResponse>"
                 "</soap:Body></soap:Envelope>";
    server.route("/svc/", reply);

    // The delegate is shared and outlives the client's block, so its vectors can still be read
    // after the client is destroyed.
    auto delegate = std::make_shared<Delegate>(*loop);
    {
        // The client is scoped so that it is destroyed before the loop drains and the transport is
        // uninstalled.
        WebServices client(delegate);
        const auto envelope = SoapHelper::arrayToDefaultSoapMessage(SoapParams{{"sn", "8612"}, {"name", "车"}}, "upInfo");
        client.asyncServiceMethod("upInfo", envelope);
        loop->runFor(5s);

        ASSERT_EQ(delegate->finished.size(), 1u);
        // The delegate receives the value read from upInfoResult, here the string "1", not the raw
        // XML.
        EXPECT_EQ(std::get<std::string>(delegate->finished[0]), "1");
        const auto received = server.requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(received[0].path, "/svc/");
        EXPECT_EQ(received[0].body, envelope);
        EXPECT_EQ(header(received[0], "SOAPAction"), "http://tempuri.org/upInfo");
        EXPECT_EQ(header(received[0], "Content-Type"), "text/xml; charset=utf-8");
        // Content-Length counts bytes. The envelope carries a multi-byte UTF-8 parameter, so a
        // character count would not match.
        EXPECT_EQ(header(received[0], "Content-Length"), std::to_string(envelope.size()));
        EXPECT_EQ(header(received[0], "Host"), "127.0.0.1:" + std::to_string(server.port()));
    }
    loop->runUntilIdle();
    platform::net::installHttp(nullptr);
    server.stop();
    // Installing an empty Settings clears both values for later tests.
    platform::installSettings(platform::Settings());
    platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace tracker
