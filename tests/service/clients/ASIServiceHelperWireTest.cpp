/*
 * Runs an ASIServiceHelper queue against a local HTTP server, with one route that answers normally
 * and one that answers with status 500 and a SOAP fault. The helper lives in an inner block, so it
 * is destroyed before the checks run. The complete callback stops the loop, and runFor(5s) only
 * bounds the wait.
 */
#include "service/clients/ASIServiceHelper.h"

#include <gtest/gtest.h>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

using ASIServiceHelperWireTest = testing::WireFixture;

// A queue of an answered request and one the server answers with a fault.
TEST_F(ASIServiceHelperWireTest, QueueOnTheWire) {
    standin::Reply ok;
    ok.body = "<ok/>";
    server.route("/ok", ok);
    standin::Reply fault;
    fault.status = 500;
    fault.body = "<soap:Fault/>";
    server.route("/fault", fault);

    // Each request posts a small XML body with a text/xml content type to a path on the server's
    // base URL.
    auto requestTo = [&](const std::string& path) {
        platform::net::RequestSpec spec;
        spec.url = server.baseUrl() + path;
        spec.body = "<e/>";
        spec.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        return ServiceRequest::create(std::move(spec));
    };

    std::vector<std::string> events;
    {
        ASIServiceHelper helper;
        helper.addQueue(requestTo("/ok"));
        helper.addQueue(requestTo("/fault"));
        helper.startQueueFailedComplete(
            [&](ServiceRequest& r) {
                // A 500 answer reaches this finish callback with its status and body. It does not
                // go to the failed callback, so the expected list holds no "failed" entry.
                events.push_back(std::to_string(r.response()->status) + " " + r.responseString());
            },
            [&](const platform::net::Error&, const UserInfo&) { events.push_back("failed"); },
            [&](const ASIServiceHelper::RequestList& results, ServiceQueue&) {
                // Both requests count as results here, the 500 one included, so the size is 2.
                events.push_back("complete " + std::to_string(results.size()));
                loop->stop();
            });
        loop->runFor(5s);
    }
    ASSERT_EQ(events.size(), 3u);
    std::sort(events.begin(), events.begin() + 2);  // the two requests may answer in either order
    EXPECT_EQ(events, (std::vector<std::string>{"200 <ok/>", "500 <soap:Fault/>", "complete 2"}));
    // The server saw exactly one hit per route, so no request was sent again.
    EXPECT_EQ(server.requestCount(), 2u);
}

}  // namespace
}  // namespace tracker
