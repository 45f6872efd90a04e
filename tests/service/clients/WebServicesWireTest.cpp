/*
 * Drives one real asynchronous SOAP call against a local test server, then checks what the
 * delegate received and the exact HTTP request that arrived. The delegate stops the run loop on
 * either outcome, so the loop returns as soon as one callback fires instead of waiting out the
 * timeout.
 */
#include "service/clients/WebServices.h"

#include <gtest/gtest.h>

#include "service/soap/SoapHelper.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

using WebServicesWireTest = testing::WireFixture;

// Keeps every finished or failed callback and stops the loop after each one, so a test can run the
// loop with a timeout and read the vectors once it returns.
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

TEST_F(WebServicesWireTest, AsynchronousCallOnTheWire) {
    // The namespace setting feeds the SOAPAction header checked below, and the URL points the
    // client at the local server's /svc/ route.
    testing::useSettings(
        {{"service_namespace", "http://tempuri.org/"}, {"web_services_url", server.baseUrl() + "/svc/"}});
    server.route("/svc/", reply(200,
                                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                "<upInfoResponse xmlns=\"http://tempuri.org/\"><upInfoResult>1</upInfoResult>"
                                "</upInfoResponse></soap:Body></soap:Envelope>"));

    auto delegate = std::make_shared<Delegate>(*loop);
    {
        WebServices client(delegate);
        // The envelope is built once, so it can be compared byte for byte with the received body
        // and its size with Content-Length.
        const auto envelope = SoapHelper::arrayToDefaultSoapMessage(SoapParams{{"sn", "8612"}, {"name", "车"}}, "upInfo");
        client.asyncServiceMethod("upInfo", envelope);
        loop->runFor(5s);

        ASSERT_EQ(delegate->finished.size(), 1u);
        // The text of upInfoResult comes back as the string alternative of the result variant, and
        // std::get throws if another alternative is held.
        EXPECT_EQ(std::get<std::string>(delegate->finished[0]), "1");
        const auto received = server.requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(received[0].path, "/svc/");
        EXPECT_EQ(received[0].body, envelope);
        // SOAPAction is the namespace setting followed directly by the method name.
        EXPECT_EQ(header(received[0], "SOAPAction"), "http://tempuri.org/upInfo");
        EXPECT_EQ(header(received[0], "Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(header(received[0], "Content-Length"), std::to_string(envelope.size()));
        EXPECT_EQ(header(received[0], "Host"), "127.0.0.1:" + std::to_string(server.port()));
    }
}

}  // namespace
}  // namespace tracker
