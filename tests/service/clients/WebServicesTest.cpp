/*
 * Tests WebServices, a SOAP client that posts an envelope to a URL from settings and parses the
 * answer. Synchronous calls return the parsed value directly. Asynchronous calls report to a
 * WebServiceDelegate either a finished SoapResult or a failure carrying its kind and status. The
 * tests check the exact request headers, that only status 200 answers are read, that a new call
 * replaces the running one, that a destroyed client cancels its call, and that an allocation
 * failure in the delegate is reported as a failure.
 */
#include "service/clients/WebServices.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/core/LogCapture.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

const std::string kNameSpace = "http://tempuri.org/";

std::string answer(const std::string& method, const std::string& content) {
    // Builds an envelope whose Response element carries the tempuri default namespace around
    // `content`, named after `method`.
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + method +
           "Response xmlns=\"" + kNameSpace + "\"><" + method + "Result>" + content + "</" + method +
           "Result></" + method + "Response></soap:Body></soap:Envelope>";
}

class RecordingDelegate : public WebServiceDelegate {
public:
    void requestFinishedMessage(const SoapResult& result) override { finished.push_back(result); }
    void requestFailedMessage(const platform::net::Error& error) override { failures.push_back(error); }
    std::vector<SoapResult> finished;
    std::vector<platform::net::Error> failures;
};

class WebServicesTest : public testing::ScriptedServiceFixture {
protected:
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        testing::useSettings(
            {{"service_namespace", kNameSpace}, {"web_services_url", "http://second.example:8081/svc/"}});
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WebServicesTest, RequestCarriesTheEnvelopeAndItsHeaders) {
    const std::string envelope = "<e>中文</e>";
    // The URL, namespace, method and envelope are passed in directly, so no settings are read
    // here.
    const auto spec = WebServices::commonSharedRequestUrl("http://h.example:8081/svc/", "urn:ns", "upInfo", envelope);
    EXPECT_EQ(spec.url, "http://h.example:8081/svc/");
    EXPECT_EQ(spec.method, "POST");
    EXPECT_EQ(spec.timeout, std::chrono::seconds(30));
    EXPECT_EQ(spec.body, envelope);
    // Content-Length counts bytes: "<e>" is 3, the two Chinese characters are 6 in UTF-8, and
    // "</e>" is 4, so 13. SOAPAction joins namespace and method with no separator, giving
    // "urn:nsupInfo".
    EXPECT_EQ(spec.headers, (platform::net::Headers{{"Host", "h.example:8081"},
                                                    {"Content-Type", "text/xml; charset=utf-8"},
                                                    {"Content-Length", "13"},
                                                    {"SOAPAction", "urn:nsupInfo"}}));
}

TEST_F(WebServicesTest, SynchronousCallsReadOnlyAnswersOfStatus200) {
    WebServices client(delegate);
    http->respondTo("second.example", reply(200, answer("upInfo", "1")));
    EXPECT_EQ(std::get<std::string>(client.syncServiceMethod("upInfo", "<e/>")), "1");
    // With no URL given, the call posts to the web_services_url setting, and SOAPAction is the
    // namespace from settings followed by the method.
    EXPECT_EQ(http->lastRequest().url, "http://second.example:8081/svc/");
    EXPECT_EQ(platform::net::headerValue(http->lastRequest().headers, "SOAPAction"), kNameSpace + "upInfo");

    http->respondTo("second.example", reply(500, answer("upInfo", "1")));
    // A 500 answer, or a failed connection, yields an empty string rather than an error, and the
    // delegate is not told.
    EXPECT_EQ(std::get<std::string>(client.syncServiceMethod("upInfo", "<e/>")), "");
    http->respondTo("second.example", support::Answer::failing(platform::net::FailureKind::ConnectFailed));
    EXPECT_EQ(std::get<std::string>(client.syncServiceMethod("upInfo", "<e/>")), "");
    EXPECT_TRUE(delegate->finished.empty());
}

TEST_F(WebServicesTest, AsynchronousCallReportsTheReadAnswer) {
    platform::LogCapture log;
    WebServices client(delegate);
    http->respondTo("second.example", reply(200, answer("getTerminalB", "<TerminalList><Terminal><sn>8612</sn></Terminal></TerminalList>")));
    client.asyncServiceMethod("getTerminalB", "<e/>");
    // Before the loop runs, the received data is an empty string. Afterwards it holds the answer
    // body.
    EXPECT_EQ(client.receivedData(), "");
    loop->runUntilIdle();
    ASSERT_EQ(delegate->finished.size(), 1u);
    const auto& cars = std::get<CarList>(delegate->finished[0]);
    ASSERT_EQ(cars.size(), 1u);
    // The getTerminalB result is read as a list of Car values, and the sn field comes through as
    // text.
    EXPECT_EQ(cars[0]->get(Car::sn), "8612");
    EXPECT_NE(client.receivedData()->find("8612"), std::string::npos);
    // The captured log must not contain the answer body.
    EXPECT_EQ(log.text().find("8612"), std::string::npos) << "the answer body stays out of the log";
}

TEST_F(WebServicesTest, AsynchronousOutcomes) {
    WebServices client(delegate);
    // Another namespace stays in the derived method name, which the reader does not know.
    http->respondTo("other", reply(200, answer("upInfo", "1")));
    client.asyncServiceUrl("http://other/", "urn:other/", "upInfo", "<e/>");
    loop->runUntilIdle();
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(delegate->finished[0]));

    // A fault is a failure, not an answer without value.
    http->respondTo("other", reply(500, "<soap:Fault/>"));
    client.asyncServiceUrl("http://other/", kNameSpace, "upInfo", "<e/>");
    loop->runUntilIdle();
    ASSERT_EQ(delegate->failures.size(), 1u);
    // The failure carries both its kind and the HTTP status.
    EXPECT_EQ(delegate->failures[0].kind, platform::net::FailureKind::BadStatus);
    EXPECT_EQ(delegate->failures[0].status, 500);

    http->respondTo("other", support::Answer::failing(platform::net::FailureKind::TimedOut));
    client.asyncServiceUrl("http://other/", kNameSpace, "upInfo", "<e/>");
    loop->runUntilIdle();
    ASSERT_EQ(delegate->failures.size(), 2u);
    EXPECT_EQ(delegate->failures[1].kind, platform::net::FailureKind::TimedOut);
    // After a transport failure the received data is unset rather than empty, and no finished
    // report is added.
    EXPECT_EQ(client.receivedData(), std::nullopt);
    EXPECT_EQ(delegate->finished.size(), 1u);
}

TEST_F(WebServicesTest, NewCallReplacesTheRunningOne) {
    WebServices client(delegate);
    client.asyncServiceMethod("upInfo", "<first/>");
    client.asyncServiceMethod("upWL", "<second/>");
    // The second call cancels the first, so the delegate hears only the "upWL" result and no
    // failure.
    EXPECT_TRUE(http->requests()[0].cancelled);
    http->answerPending("second.example", reply(200, answer("upWL", "2")));
    loop->runUntilIdle();
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(std::get<std::string>(delegate->finished[0]), "2");
    EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(WebServicesTest, GoneClientOrDelegateGetsNoCallback) {
    {
        WebServices client(delegate);
        client.asyncServiceMethod("upInfo", "<e/>");
    }
    // Destroying the client cancels the call it started.
    EXPECT_TRUE(http->requests()[0].cancelled);

    WebServices client(delegate);
    http->respondTo("second.example", reply(200, answer("upInfo", "1")));
    client.asyncServiceMethod("upInfo", "<e/>");
    // The test drops its handle to the delegate before the answer arrives. The run must still
    // finish, and the body is still stored.
    delegate.reset();
    loop->runUntilIdle();  // no delegate to tell, and nothing breaks
    EXPECT_EQ(client.receivedData()->empty(), false);
}

// A delegate that cannot hold the answer for want of memory (an injected failure) hears of it as
// a failed request.
TEST_F(WebServicesTest, AnAnswerThatCannotBeHeldIsAFailedAnswer) {
    class Exhausted : public RecordingDelegate {
    public:
        void requestFinishedMessage(const SoapResult&) override { throw std::bad_alloc(); }
    };
    auto exhausted = std::make_shared<Exhausted>();
    WebServices client(exhausted);
    http->respondTo("second.example", reply(200, answer("upInfo", "1")));
    client.asyncServiceMethod("upInfo", "<e/>");
    loop->runUntilIdle();
    ASSERT_EQ(exhausted->failures.size(), 1u);
    // The bad_alloc thrown from the finish report is turned into a TooLarge failure, reported to
    // the same delegate.
    EXPECT_EQ(exhausted->failures.front().kind, platform::net::FailureKind::TooLarge);
}

}  // namespace
}  // namespace tracker
