/*
 * Tests how ASIServiceResult reads a "selTer" answer: it strips the default-namespace attribute,
 * derives the result element name and XPath from the method, and parses the result text as JSON.
 * The fixture points the service URL and namespace at settings, and each answer comes back from
 * the fixture's HTTP before the wrapper is read.
 */
#include "service/clients/ASIServiceResult.h"

#include <gtest/gtest.h>

#include "support/ServiceFixtures.h"

namespace tracker {
namespace {

const std::string kNameSpace = "http://tempuri.org/";

// Builds a SOAP envelope whose selTerResponse element takes `responseAttributes` verbatim. Passing
// " " gives the text expected after the attribute is filtered out, since the leading space stays.
std::string answer(const std::string& responseAttributes) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<selTerResponse" + responseAttributes + "><selTerResult><TerminalList/></selTerResult></selTerResponse>"
           "</soap:Body></soap:Envelope>";
}

class ASIServiceResultTest : public testing::ScriptedServiceFixture {
protected:
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        testing::useSettings({{"soap_url", "http://127.0.0.1:8089"}, {"service_namespace", kNameSpace}});
    }

    // The wrapper of a "selTer" request answered with `body`.
    std::shared_ptr<ASIServiceResult> answered(const std::string& body,
                                               std::optional<std::string> nameSpace = std::nullopt) {
        // `nameSpace` left empty in the optional means the args take no explicit namespace. The
        // cases below show the wrapper then falls back to the namespace from settings.
        http->respondTo("127.0.0.1", support::Answer(200, "text/xml", body));
        auto args = std::make_shared<ASIServiceArgs>();
        args->setMethodName("selTer");
        args->setServiceNameSpace(std::move(nameSpace));
        auto request = ASIServiceHTTPRequest::requestWithArgs(args);
        request->startAsynchronous();
        loop->runUntilIdle();
        return request->ServiceResult();
    }

    static bool matches(const std::string& text, const std::string& query) {
        // A query matches only when the parser finds a node for it in `text`.
        return bool(XmlParseHelper(text).getSingleNode(query));
    }
};

TEST_F(ASIServiceResultTest, FilterRemovesExactlyTheNamespaceAttribute) {
    auto result = answered(answer(" xmlns=\"http://tempuri.org/\""));
    EXPECT_EQ(result->xmlnsAttr(), "xmlns=\"http://tempuri.org/\"");
    // Only the attribute text is cut out. The space before it stays, so the result equals answer("
    // ").
    EXPECT_EQ(result->filterXml(), answer(" "));
    EXPECT_EQ(result->xpath(), "//selTerResult");
    // Under the default namespace, "//selTerResult" finds nothing in the text as received. It only
    // matches once the attribute is removed.
    EXPECT_FALSE(matches(result->xmlString(), result->xpath()));
    EXPECT_TRUE(matches(result->filterXml(), result->xpath()));

    // The parser starts over the text as received, so only the filtered text reads.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->xmlParse().soapMessageResultXml("selTer")));
    // The test expects that calling methodNode changes what xmlParse reads: before the call the
    // read yields nothing, after it a CarList.
    auto node = result->methodNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Name(), "selTerResult");
    EXPECT_TRUE(std::holds_alternative<CarList>(result->xmlParse().soapMessageResultXml("selTer")));
}

TEST_F(ASIServiceResultTest, TextWithoutTheAttributeStaysAsItIs) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> nameSpace;
        std::string xmlnsAttr;
    };
    const std::vector<Case> cases = {
        {"answer without the attribute", answer(""), std::nullopt, "xmlns=\"http://tempuri.org/\""},
        {"another namespace", answer(" xmlns=\"urn:other\""), std::nullopt, "xmlns=\"http://tempuri.org/\""},
        {"empty namespace", answer(" xmlns=\"http://tempuri.org/\""), std::string(""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = answered(c.body, c.nameSpace);
        EXPECT_EQ(result->xmlnsAttr(), c.xmlnsAttr);
        EXPECT_EQ(result->filterXml(), result->xmlString());
        EXPECT_EQ(result->xmlString(), c.body);
    }
}

TEST_F(ASIServiceResultTest, ResultNamesFollowTheMethod) {
    auto args = std::make_shared<ASIServiceArgs>();
    // A wrapper can be made without a request. Its names are read from the args each time, so
    // setting the method afterwards changes searchName and xpath.
    auto result = ASIServiceResult::instanceWithRequest(nullptr, args);
    EXPECT_EQ(result->searchName(), "");
    EXPECT_EQ(result->xpath(), "");
    args->setMethodName("selTer");
    EXPECT_EQ(result->searchName(), "selTerResult");
    EXPECT_EQ(result->xpath(), "//selTerResult");
}

TEST_F(ASIServiceResultTest, ResultTextReadAsJson) {
    const auto withResult = [](const std::string& text) {
        return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               "<selTerResponse><selTerResult>" + text + "</selTerResult></selTerResponse></soap:Body></soap:Envelope>";
    };
    // The text inside selTerResult is parsed as JSON, and the value returned can be changed in
    // place.
    auto json = answered(withResult("{\"count\":[1,2]}"))->json();
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["count"][1], 2);
    (*json)["count"].push_back(3);  // containers are mutable
    EXPECT_EQ((*json)["count"].size(), 3u);

    // Empty text, text that is not JSON, and an answer with no selTerResult element all give no
    // JSON.
    EXPECT_FALSE(answered(withResult(""))->json());
    EXPECT_FALSE(answered(withResult("not json {"))->json());
    EXPECT_FALSE(answered("<a/>")->json());
}

TEST_F(ASIServiceResultTest, AWrapperWithoutARequest) {
    const auto args = std::make_shared<ASIServiceArgs>();
    auto result = ASIServiceResult::instanceWithRequest(nullptr, args);
    EXPECT_EQ(result->request(), nullptr);
    EXPECT_EQ(result->args(), args);
    // With no request the wrapper still reports success, while its text, node and parsed document
    // are all empty.
    EXPECT_TRUE(result->success());
    EXPECT_EQ(result->xmlString(), "");
    EXPECT_EQ(result->filterXml(), "");
    EXPECT_EQ(result->methodNode(), nullptr);
    EXPECT_EQ(result->xmlParse().document(), nullptr);
}

}  // namespace
}  // namespace tracker
