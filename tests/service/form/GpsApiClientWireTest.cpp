/*
 * Sends one device-list request through the real transport to a local test server. It checks the
 * exact method, path, query and empty body that arrived, then reads the answer into a Car record.
 * Both callbacks stop the loop, so runFor returns as soon as either one fires.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "service/records/Car.h"
#include "service/form/GpsApiClient.h"
#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

using namespace std::chrono_literals;

using GpsApiClientWireTest = testing::WireFixture;

// The bytes that reach the service.
TEST_F(GpsApiClientWireTest, DeviceListRequestArrivesSortedAndEscapedByteForByte) {
    standin::Reply reply;
    // The reply carries an XML declaration, a non-ASCII name and an empty address element, so
    // parsing of all three is covered.
    reply.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><GPS><result>1</result>"
                 "<item><tname>京A·12345</tname><sn>868</sn><address/></item></GPS>";
    server.route("/gpsAPI.asmx/", reply);
    testing::useSettings(
        {{"service_host", "127.0.0.1:" + std::to_string(server.port())}, {"web_key", "0123456789abcdefghij"}});

    // The digest uses the same key as the settings, so it must equal the jm value written out in
    // the expected query below.
    const std::string jm = GpsApiClient::jmWithFields({"1234"});
    std::optional<GpsEnvelope> answer;
    bool failed = false;
    GpsApiClient::requestMethod(
        "selTerList",
        {{"vid", "1234"}, {"count", "20"}, {"page", "0"}, {"order", "tname asc"}, {"search", "北京"}, {"jm", jm}},
        [&](GpsEnvelope envelope) {
            answer = std::move(envelope);
            loop->stop();
        },
        [&](platform::net::Error) {
            failed = true;
            loop->stop();
        });
    loop->runFor(5s);

    ASSERT_FALSE(failed);
    ASSERT_TRUE(answer);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& received = requests[0];
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.path, "/gpsAPI.asmx/selTerList");
    // Parameters arrive ordered by name, with the space as %20 and the non-ASCII search text as
    // escaped UTF-8 bytes.
    EXPECT_EQ(received.query, "count=20&jm=CC2E045560C52BA5104C6038EDAA4AE98118CEE4&order=tname%20asc&page=0"
                              "&search=%E5%8C%97%E4%BA%AC&vid=1234");
    EXPECT_EQ(received.body, "");
    EXPECT_EQ(answer->result(), "1");
    ASSERT_EQ(answer->items().size(), 1u);
    auto car = Car::carWithItem(answer->items()[0], Car::Answer::list);
    EXPECT_EQ(car->get(Car::tName), "京A·12345");
    // The empty <address/> element reads as an empty string, not as a missing field.
    EXPECT_EQ(car->get(Car::addr), "");
}

}  // namespace
}  // namespace tracker
