/*
 * Tests that ServiceArgs builds SOAP envelopes, HTTP headers and endpoint URLs from installed
 * settings, class-wide values and per-object overrides. The fixture installs a settings set with a
 * SOAP URL and service namespace before each test, and installs an empty set afterwards. The
 * second test checks that the class-wide setters change what an object reports without touching
 * the installed settings, and that a non-empty per-object URL takes precedence.
 */
#include "service/soap/ServiceArgs.h"

#include <gtest/gtest.h>

#include "platform/core/Settings.h"

namespace tracker {
namespace {

// The XML declaration and envelope opening that every built message starts with; each expected
// message appends the header and body to it.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n";

class ServiceArgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings values;
        values.set("soap_url", "http://soap.example:8080");
        values.set("service_namespace", "http://tempuri.org/");
        platform::installSettings(std::move(values));
    }
    // Installing an empty settings set after each test keeps these endpoint and namespace values
    // from leaking into other tests.
    void TearDown() override { platform::installSettings(platform::Settings()); }
};

TEST_F(ServiceArgsTest, EnvelopesAndHeaders) {
    auto args = std::make_shared<ServiceArgs>();
    args->setMethodName("getTerminalB");
    EXPECT_EQ(args->webURL(), "http://soap.example:8080");
    // With no parameters and no header set, the method element is self-closing and the header
    // element is still written, but empty.
    const std::string bare = kHead + "<soap:Header></soap:Header><soap:Body><getTerminalB xmlns=\"http://tempuri.org/\" />"
                                     "</soap:Body></soap:Envelope>";
    EXPECT_EQ(args->soapMessage(), bare);

    // The "<" in a parameter value must come out as "&lt;", while the header text is inserted
    // exactly as given.
    args->setSoapParams(SoapParams{{"VipID", "7"}, {"tName", "a<b"}});
    args->setSoapHeader("<auth/>");
    const std::string message = kHead + "<soap:Header><auth/></soap:Header><soap:Body><getTerminalB xmlns=\"http://tempuri.org/\">"
                                        "<VipID>7</VipID><tName>a&lt;b</tName></getTerminalB></soap:Body></soap:Envelope>";
    EXPECT_EQ(args->soapMessage(), message);
    // Host is the URL without its scheme, Content-Length is the byte size of the exact message
    // checked above, and SOAPAction is the namespace followed by the method name.
    EXPECT_EQ(args->headers(), (HeaderMap{{"Host", "soap.example:8080"},
                                          {"Content-Type", "text/xml; charset=utf-8"},
                                          {"Content-Length", std::to_string(message.size())},
                                          {"SOAPAction", "http://tempuri.org/getTerminalB"}}));

    // With an empty namespace, the SOAPAction header and the xmlns attribute are left out rather
    // than written empty.
    args->setServiceNameSpace("");
    EXPECT_EQ(args->headers().count("SOAPAction"), 0u);
    EXPECT_EQ(args->soapMessage().find("xmlns=\"\""), std::string::npos);

    // Headers set explicitly replace the whole computed map.
    args->setHeaders({{"X", "1"}});
    EXPECT_EQ(args->headers(), (HeaderMap{{"X", "1"}}));

    const auto preset = ServiceArgs::serviceMethodNameSoapMessage("upInfo", "<e/>");
    EXPECT_EQ(preset->soapMessage(), "<e/>");
    // Made from the method name, the parameterless envelope is preset and so outlasts later parameters.
    for (const auto& made : {ServiceArgs::serviceMethodName("getTerminalB"),
                             ServiceArgs::serviceMethodNameSoapMessage("getTerminalB", "")}) {
        made->setSoapParams(SoapParams{{"VipID", "7"}});
        EXPECT_EQ(made->soapMessage(), bare);
    }
}

TEST_F(ServiceArgsTest, ClassWideValuesAreTheirOwn) {
    ServiceArgs args;
    // An empty per-object URL falls back to the class-wide one.
    args.setServiceURL("");
    EXPECT_EQ(args.webURL(), "http://soap.example:8080");
    ServiceArgs::setWebServiceURL("http://other.example");
    ServiceArgs::setNameSapce("urn:other");
    EXPECT_EQ(args.webURL(), "http://other.example");
    EXPECT_EQ(args.effectiveNameSpace(), "urn:other");
    EXPECT_EQ(platform::settings().value("soap_url"), "http://soap.example:8080") << "the SOAP route keeps its endpoint";
    args.setServiceURL("http://mine.example");
    EXPECT_EQ(args.webURL(), "http://mine.example");
}

}  // namespace
}  // namespace tracker
