#include "service/ServiceHelper.h"

#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/net/CurlHttp.h"
#include "standin/StandinServer.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

// Finds a header by name, ignoring case, and returns the first match or nullopt. The two-range
// std::equal is false when the lengths differ, so "Host" never matches a longer key that starts
// with it.
std::optional<std::string> header(const standin::ReceivedRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return value;
        }
    }
    return std::nullopt;
}

// The real transport against the stand-in server on 127.0.0.1: a callback call and its answer.
TEST(ServiceHelperWireTest, CallbackCallOnTheWire) {
    auto loop = std::make_shared<platform::RunLoop>();
    platform::installMainLoop(loop);
    platform::net::installHttp(std::make_shared<platform::net::CurlHttp>());
    standin::StandinServer server;
    ASSERT_TRUE(server.start());
    standin::Reply reply;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                 "<upInfoResponse xmlns=\"http://tempuri.org/\"><upInfoResult>1</upInfoResult></upInfoResponse>"
                 "</soap:Body></soap:Envelope>";
    server.route("/svc", reply);

    ServiceArgs args;
    args.setServiceURL(server.baseUrl() + "/svc");
    args.setServiceNameSpace("http://tempuri.org/");
    args.setMethodName("upInfo");
    args.setSoapParams(SoapParams{{"sn", "8612"}, {"name", "车"}});

    std::shared_ptr<ServiceResult> result;
    {
        // The helper lives only in this block and is gone before the checks run; the captured
        // shared_ptr keeps the result alive after it.
        ServiceHelper helper;
        // Both callbacks stop the loop, so runFor returns as soon as either outcome arrives. On
        // failure result stays null and the ASSERT_NE below fails.
        helper.asynServiceSuccessFailed(
            args,
            [&](const std::shared_ptr<ServiceResult>& r) {
                result = r;
                loop->stop();
            },
            [&](const platform::net::Error&, const UserInfo&) { loop->stop(); });
        loop->runFor(5s);
    }
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->success());
    EXPECT_EQ(result->methodName(), "upInfo");
    // The parser is fed the filtered answer before upInfoResult is read out of it.
    result->xmlParse().setDataSource(result->filterXml());
    EXPECT_EQ(std::get<std::string>(result->xmlParse().soapMessageResultXml("upInfo")), "1");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // The body on the wire must equal the envelope the args build.
    EXPECT_EQ(received[0].body, args.soapMessage());
    EXPECT_EQ(header(received[0], "SOAPAction"), "http://tempuri.org/upInfo");
    EXPECT_EQ(header(received[0], "Host"), "127.0.0.1:" + std::to_string(server.port()));

    // Drains tasks the transport still has queued before the HTTP client is uninstalled.
    loop->runUntilIdle();
    platform::net::installHttp(nullptr);
    server.stop();
    platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace tracker
