#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/crypto/Digest.h"
#include "platform/xml/XmlDocument.h"
#include "standin/TrackerService.h"

namespace tracker::standin {
namespace {

constexpr const char* kKey = "edge-key";
constexpr const char* kAwake = "868120001000003";  // 小电驴, of account 1001

using Fields = std::vector<std::pair<std::string, std::string>>;

// The service's answers to calls handed to it straight, signed with its key.
class StandinServiceEdgesTest : public ::testing::Test {
protected:
    static std::string jm(const std::vector<std::string>& subject) {
        std::string text;
        for (const auto& field : subject) text += field + "&";
        return platform::crypto::sha1Hex(text + kKey);
    }
    // `query` is sent as it stands, escapes and all.
    Reply form(const std::string& method, const std::string& query) {
        return service.answer({"GET", "/gpsAPI.asmx/" + method, query, {}, ""});
    }
    Reply soap(const std::string& method, const Fields& params) {
        std::string call;
        for (const auto& [name, value] : params) call += "<" + name + ">" + value + "</" + name + ">";
        return service.answer({"POST", "/", "", {},
                               "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                                   method + " xmlns=\"http://tempuri.org/\">" + call + "</" + method +
                                   "></soap:Body></soap:Envelope>"});
    }
    static std::size_t countOf(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    std::string tIdOf(const std::string& sn) const {
        for (const auto& [tag, value] : service.deviceFields(sn)) {
            if (tag == "t_id") return value;
        }
        return {};
    }
    void failAs(const std::string& value) {
        service.answers().add(std::get<AnswerRule>(AnswerRule::fromOption("--fail", value)));
    }

    TrackerService service{platform::Secret(kKey), "http://tempuri.org/"};
};

// A method called on the route that does not serve it is not one of its calls: the rule for its
// first call acts on the first call on its own route.
TEST_F(StandinServiceEdgesTest, ACallCountsOnlyOnTheRouteThatServesIt) {
    failAs("selCS#1=5");
    failAs("getTerminalBySnB#1=7");

    EXPECT_EQ(soap("selCS", {{"sn", kAwake}}).status, 500) << "no SOAP method";
    EXPECT_NE(form("selCS", "sn=" + std::string(kAwake) + "&jm=" + jm({kAwake})).body.find("<result>5</result>"),
              std::string::npos);

    EXPECT_EQ(form("getTerminalBySnB", "sn=" + std::string(kAwake)).status, 404) << "no form method";
    EXPECT_NE(soap("getTerminalBySnB", {{"sn", kAwake}, {"jm", jm({kAwake})}}).body.find(">7</getTerminalBySnBResult>"),
              std::string::npos);
}

// However large the page numbers, a page past the end is empty and one that covers the list
// holds all of it: account 1001 has 8 devices.
TEST_F(StandinServiceEdgesTest, PagesPastTheRangeAreEmpty) {
    struct Case {
        const char* size;
        const char* page;
        std::size_t devices;
    };
    const Case cases[] = {
        {"18446744073709551615", "0", 8},
        {"18446744073709551615", "1", 0},
        {"2", "9223372036854775808", 0},
        {"3", "6148914691236517206", 0},  // 3 times it is 2 past 2^64
        {"9223372036854775808", "2", 0},
        {"3", "1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.page);
        const auto terminals = soap("getTerminalB", {{"VipID", "1001"},
                                                     {"pageSize", c.size},
                                                     {"currentPage", c.page},
                                                     {"order", "tname asc"},
                                                     {"search", ""},
                                                     {"jm", jm({"1001", c.size, c.page, "tname asc", ""})}});
        EXPECT_EQ(terminals.status, 200);
        EXPECT_EQ(countOf(terminals.body, "<Terminal>"), c.devices);

        const auto list = form("selTerList", std::string("vid=1001&count=") + c.size + "&page=" + c.page +
                                                 "&order=tname+asc&jm=" + jm({"1001"}));
        EXPECT_EQ(countOf(list.body, "<item>"), c.devices);
        EXPECT_NE(list.body.find(c.devices ? "<result>1</result>" : "<result>0</result>"), std::string::npos);
    }
}

// A value the service could not keep, too long or no text XML carries, is refused: nothing of it
// is stored, and the lists that would show it read as before.
TEST_F(StandinServiceEdgesTest, ValuesTheServiceCouldNotKeepAreRefused) {
    const std::string tId = tIdOf(kAwake);
    ASSERT_FALSE(tId.empty());
    const auto before = service.deviceFields(kAwake);
    for (const std::string& edit : {std::string("tname=%FF%01"), std::string("tname=%01"), std::string("tname=%C0%80"),
                                    "tname=a&bz=" + std::string(4097, 'b')}) {
        SCOPED_TRACE(edit.substr(0, 20));
        EXPECT_EQ(form("upTerInfo", "t_id=" + tId + "&" + edit + "&jm=" + jm({tId})).status, 400);
        EXPECT_EQ(service.deviceFields(kAwake), before);
        const auto list = form("selTerList", "vid=1001&count=20&page=0&jm=" + jm({"1001"}));
        EXPECT_TRUE(std::holds_alternative<platform::xml::XmlDocument>(platform::xml::XmlDocument::parse(list.body)));
    }
    const Fields registration = {{"username", "long"}, {"password", std::string(4097, 'p')}, {"email", ""},
                                 {"tel", ""},          {"domain", ""},                      {"ip", ""},
                                 {"jm", jm({"long", std::string(4097, 'p'), "", "", "", ""})}};
    EXPECT_EQ(soap("AddUser", registration).status, 500);
    EXPECT_NE(soap("AddUser", registration).body.find("too long"), std::string::npos);
}

// Registrations and fences are kept within bounds: a fence only for a device the service knows,
// and no more than a thousand new accounts.
TEST_F(StandinServiceEdgesTest, StoredStateStaysWithinItsBounds) {
    const auto fence = [&](const std::string& tId) {
        return form("upWL", "t_id=" + tId + "&lat=22.5&lon=113.9&rad=200&aco=1&jm=" + jm({tId})).body;
    };
    EXPECT_NE(fence("987654321").find("<result>0</result>"), std::string::npos);
    EXPECT_FALSE(service.fenceOf("987654321"));
    EXPECT_NE(fence(tIdOf(kAwake)).find("<result>1</result>"), std::string::npos);

    const auto registered = [&](const std::string& name) {
        const auto reply = soap("AddUser", {{"username", name}, {"password", "d"}, {"email", ""}, {"tel", ""},
                                            {"domain", ""}, {"ip", ""}, {"jm", jm({name, "d", "", "", "", ""})}});
        return reply.body.find("<Result>True</Result>") != std::string::npos;
    };
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(registered("user" + std::to_string(i))) << i;
    EXPECT_FALSE(registered("one-too-many"));
}

}  // namespace
}  // namespace tracker::standin
