/*
 * Tests ASIServiceHTTPRequest over the real transport against a server from WireFixture. soap_url
 * is the server's base URL, so calls post to "/". send attaches callbacks that count and stop the
 * loop, runs the loop for up to 5 seconds, then drains it. The tests check the exact envelope and
 * headers of a selTer call whose parameters need escaping, a SOAP fault that completes without
 * success, and a silent server that times out. They also check that requests still in flight are
 * released without callbacks when the HTTP client is uninstalled.
 */
#include "service/clients/ASIServiceHTTPRequest.h"

#include <gtest/gtest.h>

#include "service/clients/ASIServiceResult.h"
#include "service/clients/ServiceRequest.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;
using tracker::standin::ReceivedRequest;
using tracker::standin::Reply;

// The SOAP endpoint is the stand-in server.
class ASIServiceHTTPRequestWireTest : public testing::WireFixture {
protected:
    void SetUp() override {
        WireFixture::SetUp();
        // The base URL has no path, which is why each test routes "/" and the recorded path is
        // "/".
        testing::useSettings({{"soap_url", server.baseUrl()}, {"service_namespace", "http://tempuri.org/"}});
    }

    struct Calls {
        int completions = 0;
        int failures = 0;
    };

    Calls send(const std::shared_ptr<ASIServiceHTTPRequest>& request) {
        Calls calls;
        // calls is captured by reference and read only after the loop has run. Each callback uses
        // the comma operator to count and stop the loop in one expression.
        request->success([&] { ++calls.completions, loop->stop(); }, [&] { ++calls.failures, loop->stop(); });
        loop->runFor(5s);
        // Drains tasks left after the loop stopped, so nothing from this request runs during a
        // later step.
        loop->runUntilIdle();
        return calls;
    }
};

TEST_F(ASIServiceHTTPRequestWireTest, SelTerGoesOnTheWireAndItsAnswerReads) {
    server.route("/", reply(200,
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                            "<selTerResponse xmlns=\"http://tempuri.org/\"><selTerResult><TerminalList>"
                            "<Terminal><sn>1</sn><tName>车</tName></Terminal></TerminalList></selTerResult>"
                            "</selTerResponse></soap:Body></soap:Envelope>"));
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("selTer");
    // "&", "<" and ">" must arrive escaped as &amp;, &lt; and &gt;, while the non-ASCII text is
    // sent as UTF-8 unchanged.
    args->setSoapParams(SoapParams{{"search", "车辆 & <b>"}, {"vip_id", "42"}, {"jm", "ABC"}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);

    const Calls calls = send(request);
    EXPECT_EQ(calls.completions, 1);
    EXPECT_EQ(calls.failures, 0);

    ASSERT_EQ(server.requestCount(), 1u);
    const ReceivedRequest sent = server.requests().front();
    // The exact expected envelope: xsi, xsd and soap namespaces, an empty Header, and the
    // parameters in the order they were given.
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soap:Header></soap:Header><soap:Body><selTer xmlns=\"http://tempuri.org/\">"
        "<search>车辆 &amp; &lt;b&gt;</search><vip_id>42</vip_id><jm>ABC</jm></selTer></soap:Body></soap:Envelope>";
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(header(sent, "Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(header(sent, "Content-Type"), "text/xml; charset=utf-8");
    // The length is in bytes of the UTF-8 body, not in characters.
    EXPECT_EQ(header(sent, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(header(sent, "SOAPAction"), "http://tempuri.org/selTer");

    auto result = request->ServiceResult();
    ASSERT_TRUE(result->success());
    result->xmlParse().setDataSource(result->filterXml());
    const auto read = result->xmlParse().soapMessageResultXml("selTer");
    ASSERT_TRUE(std::holds_alternative<CarList>(read));
    ASSERT_EQ(std::get<CarList>(read).size(), 1u);
    // The non-ASCII name in the answer reads back intact.
    EXPECT_EQ(std::get<CarList>(read)[0]->get(Car::tName), "车");
}

// A 500 carrying a fault is still an HTTP answer, so the completion callback runs, not the failure
// one. The result reports no success and its filtered XML is empty.
TEST_F(ASIServiceHTTPRequestWireTest, ASoapFaultCompletesWithoutSuccess) {
    server.route("/", reply(500,
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                            "<soap:Fault><faultcode>soap:Server</faultcode></soap:Fault></soap:Body></soap:Envelope>"));
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("getTerminalB");
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);

    const Calls calls = send(request);
    EXPECT_EQ(calls.completions, 1);
    EXPECT_EQ(calls.failures, 0);
    EXPECT_EQ(request->responseStatusCode(), 500);
    EXPECT_FALSE(request->ServiceResult()->success());
    EXPECT_EQ(request->ServiceResult()->filterXml(), "");
}

TEST_F(ASIServiceHTTPRequestWireTest, ASilentServerTimesOutIntoTheFailureCallback) {
    Reply silent;
    silent.silent = true;
    server.route("/", silent);
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName("selTer");
    // A 0.3-second time-out fires well inside send's 5-second run, so the failure arrives before
    // the loop gives up.
    args->setTimeOutSeconds(0.3);
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);

    const Calls calls = send(request);
    EXPECT_EQ(calls.completions, 0);
    EXPECT_EQ(calls.failures, 1);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, platform::net::FailureKind::TimedOut);
    EXPECT_FALSE(request->ServiceResult()->success());
}

TEST_F(ASIServiceHTTPRequestWireTest, RequestsWhoseCallbacksHoldThemGoWhenTheTransportEnds) {
    // An endless reply that sends one space every 20 ms keeps both transfers open with no answer
    // ever completing.
    Reply trickle = reply(200, " ");
    trickle.endless = true;
    trickle.trickle = 20ms;
    server.route("/", trickle);

    int calls = 0;
    // This request holds itself through its callbacks; only the weak pointer watches it once the
    // handle is reset.
    auto request = ASIServiceHTTPRequest::requestWithMethodName("getTerminalB");
    request->success([request, &calls] { ++calls; }, [request, &calls] { ++calls; });
    std::weak_ptr<ASIServiceHTTPRequest> watched = request;
    request.reset();
    // A second, lower-level request built from the selTer spec. Its callbacks hold an int, so the
    // test can see whether the callbacks are freed.
    auto queued = ServiceRequest::create(ASIServiceArgs::serviceMethodName("selTer")->requestSpec());
    auto held = std::make_shared<int>(0);  // stands for the screen a callback holds
    queued->startAsynchronous([held](ServiceRequest&) {}, [held](ServiceRequest&) {});
    std::weak_ptr<ServiceRequest> watchedQueued = queued;
    std::weak_ptr<int> watchedHeld = held;
    queued.reset();
    held.reset();
    // Waits at most 250 × 20 ms = 5 s for both requests to reach the server.
    for (int turn = 0; turn < 250 && server.requestCount() < 2; ++turn) loop->runFor(20ms);
    ASSERT_EQ(server.requestCount(), 2u);

    // As the program does when it quits with answers still trickling in.
    platform::net::installHttp(nullptr);
    // With the client gone, draining the loop must end both transfers without running any
    // callback. It must also free both requests and the int their callbacks held.
    loop->runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(watchedQueued.expired());
    EXPECT_TRUE(watchedHeld.expired());
}

}  // namespace
}  // namespace tracker
