/*
 * Sends one ServiceHelper callback call to a local HTTP server and checks both what comes back and
 * what the server received. The helper lives in an inner block, and each callback stops the loop,
 * so runFor(5s) only bounds the wait.
 */
#include "service/clients/ServiceHelper.h"

#include <gtest/gtest.h>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

using ServiceHelperWireTest = testing::WireFixture;

// A callback call and its answer on the wire.
TEST_F(ServiceHelperWireTest, CallbackCallOnTheWire) {
    // The answer's upInfoResponse carries a default namespace, which the result has to filter out
    // before its XPath can match.
    server.route("/svc", reply(200,
                               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                               "<upInfoResponse xmlns=\"http://tempuri.org/\"><upInfoResult>1</upInfoResult>"
                               "</upInfoResponse></soap:Body></soap:Envelope>"));

    ServiceArgs args;
    args.setServiceURL(server.baseUrl() + "/svc");
    args.setServiceNameSpace("http://tempuri.org/");
    args.setMethodName("upInfo");
    // The non-ASCII parameter value must go out inside the body that soapMessage builds. The check
    // below compares the received body byte for byte.
    args.setSoapParams(SoapParams{{"sn", "8612"}, {"name", "车"}});

    std::shared_ptr<ServiceResult> result;
    {
        ServiceHelper helper;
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
    // The parser is pointed at the filtered text, without the namespace attribute, before the
    // "upInfo" result is read.
    result->xmlParse().setDataSource(result->filterXml());
    EXPECT_EQ(std::get<std::string>(result->xmlParse().soapMessageResultXml("upInfo")), "1");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, args.soapMessage());
    // SOAPAction is the namespace followed by the method, with no doubled slash. Host is the
    // server's address with its port.
    EXPECT_EQ(header(received[0], "SOAPAction"), "http://tempuri.org/upInfo");
    EXPECT_EQ(header(received[0], "Host"), "127.0.0.1:" + std::to_string(server.port()));
}

}  // namespace
}  // namespace tracker
