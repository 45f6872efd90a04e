/*
 * Checks how ASIServiceArgs turns a method name, an optional parameter list and a namespace into a
 * request: URL, host, headers, body and request spec. Settings installed before each test supply
 * the endpoint and namespace that descriptions fall back on, and TearDown installs empty Settings.
 * Cases cover SOAP 1.1 byte for byte, SOAP 1.2, GET and form posts, escaping, refusal of values by
 * SoapText, Content-Length in bytes, preset bodies and headers, and class-wide setters.
 */
#include "service/soap/ASIServiceArgs.h"

#include <gtest/gtest.h>

#include "platform/core/Settings.h"
#include "platform/xml/XmlDocument.h"
#include "service/soap/SoapText.h"

namespace tracker {
namespace {

const std::string kNameSpace = "http://tempuri.org/";
const std::string kEndpoint = "http://127.0.0.1:8089";

// Everything before the method element in a SOAP 1.1 body; together with kSoap11Tail it brackets
// each expected body.
const std::string kSoap11Head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Header></soap:Header><soap:Body>";
const std::string kSoap11Tail = "</soap:Body></soap:Envelope>";

class ASIServiceArgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Settings values;
        values.set("soap_url", kEndpoint);
        values.set("service_namespace", kNameSpace);
        platform::installSettings(std::move(values));
    }
    void TearDown() override { platform::installSettings(platform::Settings()); }
};

// A nameSpace of nullopt leaves the namespace to the settings. A params of nullopt means no list
// at all, distinct from an empty list. A soapAction of nullopt means no SOAPAction header is
// expected.
struct EnvelopeCase {
    const char* name;
    std::optional<std::string> nameSpace;  // the description's own; none uses the class-wide one
    std::optional<SoapParams> params;
    std::string methodElement;
    std::optional<std::string> soapAction;
};

// Without a list the method element is self-closing, and with an empty list it is an open and
// close pair. An empty namespace drops both xmlns and SOAPAction. SOAPAction is the namespace,
// plus a slash only when it lacks one, plus the method: "urn:tracker" gives
// "urn:tracker/getTerminalB". Values are escaped, control characters other than tab are dropped,
// and each carriage return becomes &#13;.
TEST_F(ASIServiceArgsTest, WritesTheSoap11EnvelopeAndHeadersByteExact) {
    const std::vector<EnvelopeCase> cases = {
        {"no parameters", std::nullopt, std::nullopt,
         "<getTerminalB xmlns=\"http://tempuri.org/\" />", "http://tempuri.org/getTerminalB"},
        {"empty list", std::nullopt, SoapParams{},
         "<getTerminalB xmlns=\"http://tempuri.org/\"></getTerminalB>", "http://tempuri.org/getTerminalB"},
        {"two parameters", std::nullopt, SoapParams{{"sn", "358899051234567"}, {"jm", "ABC123"}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><sn>358899051234567</sn><jm>ABC123</jm></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
        {"empty value", std::nullopt, SoapParams{{"search", ""}, {"vip_id", "42"}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><search></search><vip_id>42</vip_id></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
        {"empty namespace", std::string(""), SoapParams{{"sn", "1"}}, "<getTerminalB><sn>1</sn></getTerminalB>",
         std::nullopt},
        {"namespace without slash", std::string("urn:tracker"), SoapParams{},
         "<getTerminalB xmlns=\"urn:tracker\"></getTerminalB>", "urn:tracker/getTerminalB"},
        {"chinese value", std::nullopt, SoapParams{{"search", "车辆"}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><search>车辆</search></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
        {"markup in a value is escaped", std::nullopt, SoapParams{{"search", "a<b>&</search><vip_id>1"}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><search>a&lt;b&gt;&amp;&lt;/search&gt;&lt;vip_id&gt;1"
         "</search></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
        {"control characters dropped", std::nullopt, SoapParams{{"search", std::string("a\x01\x1f\tb")}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><search>a\tb</search></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
        {"carriage return as a reference", std::nullopt, SoapParams{{"sn", "1\r\n2\r"}},
         "<getTerminalB xmlns=\"http://tempuri.org/\"><sn>1&#13;\n2&#13;</sn></getTerminalB>",
         "http://tempuri.org/getTerminalB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASIServiceArgs args;
        args.setMethodName("getTerminalB");
        args.setServiceNameSpace(c.nameSpace);
        args.setSoapParams(c.params);

        const std::string body = kSoap11Head + c.methodElement + kSoap11Tail;
        EXPECT_EQ(args.requestBodyMessage(), body);
        EXPECT_EQ(args.requestURL(), kEndpoint);

        // Host is the endpoint without its scheme, and Content-Length is the byte count of this
        // row's body.
        HeaderMap expected{{"Host", "127.0.0.1:8089"},
                           {"Content-Type", "text/xml; charset=utf-8"},
                           {"Content-Length", std::to_string(body.size())}};
        if (c.soapAction) expected["SOAPAction"] = *c.soapAction;
        EXPECT_EQ(args.headers(), expected);

        const auto spec = args.requestSpec();
        EXPECT_EQ(spec.method, "POST");
        EXPECT_EQ(spec.body, body);
        // Each SOAP 1.1 request is a POST with a 60-second timeout.
        EXPECT_EQ(spec.timeout, std::chrono::seconds(60));
    }
}

// A value the body can carry is read back by an XML parser byte for byte, so a signature over
// it holds at the service; any other value is one no request may send.
TEST_F(ASIServiceArgsTest, ABodyCarriesEachValueExactlyOrTheValueIsRefused) {
    struct Case {
        const char* name;
        std::string value;
        bool carried;
    };
    // Carried values include tab, CR and LF. Refused ones are control bytes, NUL, invalid or cut
    // UTF-8, overlong forms, surrogates, U+FFFE and code points past U+10FFFF.
    const std::vector<Case> cases = {
        {"digits", "868120009000001", true},
        {"markup and blanks", " a<b>&c\t ", true},
        {"line ends of each kind", "a\r\nb\rc\n", true},
        {"chinese and a four-byte character", "车辆\xF0\x9F\x9A\x97", true},
        {"last characters before the gaps", "\xED\x9F\xBF\xEF\xBF\xBD", true},
        {"a control byte", std::string("8681\x01"), false},
        {"a NUL", std::string("86\0" "81", 5), false},
        {"escape", "\x1B[0m", false},
        {"invalid UTF-8", "86\xFF", false},
        {"a cut sequence", "86\xE8\xBD", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"U+FFFE", "\xEF\xBF\xBE", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoapText::carries(c.value), c.carried);
        // Only accepted values go on to be written into a body.
        if (!c.carried) continue;
        ASIServiceArgs args;
        args.setMethodName("addter");
        args.setSoapParams(SoapParams{{"sn", c.value}});
        auto parsed = platform::xml::XmlDocument::parse(args.requestBodyMessage());
        auto* document = std::get_if<platform::xml::XmlDocument>(&parsed);
        ASSERT_TRUE(document);
        // From the root the path is soap:Body, then the method element, then its first child. That
        // child must be sn and read back exactly, so a CR written as &#13; returns as CR.
        const auto sn = document->root().firstChild("soap:Body").firstChild().firstChild();
        EXPECT_EQ(sn.name(), "sn");
        EXPECT_EQ(sn.text(), c.value);
    }
}

TEST_F(ASIServiceArgsTest, ContentLengthCountsUtf8Bytes) {
    auto lengthWith = [](std::string value) {
        ASIServiceArgs args;
        args.setMethodName("selTer");
        args.setSoapParams(SoapParams{{"search", std::move(value)}});
        return std::stoi(args.headers().at("Content-Length"));
    };
    // "车辆" is two three-byte UTF-8 characters, so the length grows by 6 for 2 characters.
    // Subtracting the empty case cancels the rest of the body.
    EXPECT_EQ(lengthWith("车辆") - lengthWith(""), 6);
}

TEST_F(ASIServiceArgsTest, UrlAndHostFollowTheRequestForm) {
    struct Case {
        std::int32_t way;
        std::string endpoint;
        std::optional<SoapParams> params;
        std::string url;
        std::string host;
    };
    // GET appends /method and an unencoded query ("x y" keeps its blank), and a form post appends
    // /method. SOAP 1.2 keeps the endpoint as given. The host drops the scheme, user info and path
    // but keeps the port and the IPv6 brackets.
    const std::vector<Case> cases = {
        {ASIServiceArgs::wayGet, "http://svc.test", SoapParams{}, "http://svc.test/selTer", "svc.test"},
        {ASIServiceArgs::wayGet, "http://svc.test", SoapParams{{"a", "1"}, {"b", "x y"}},
         "http://svc.test/selTer?a=1&b=x y", "svc.test"},
        {ASIServiceArgs::wayFormPost, "http://svc.test:80", std::nullopt, "http://svc.test:80/selTer",
         "svc.test:80"},
        {ASIServiceArgs::waySoap12, "http://user@[::1]:8080/ws.asmx", std::nullopt, "http://user@[::1]:8080/ws.asmx",
         "[::1]:8080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ASIServiceArgs args;
        args.setServiceURL(c.endpoint);
        args.setMethodName("selTer");
        args.setSoapParams(c.params);
        args.setHttpWay(c.way);
        EXPECT_EQ(args.requestURL(), c.url);
        EXPECT_EQ(args.hostName(), c.host);
    }
}

// Switches one description between ways. GET has no body and only a Host header. A form post joins
// name=value pairs with &, so "sn=1&jm=D" is 9 bytes. SOAP 1.2 uses the soap12 envelope and its
// own content type. Neither the form post nor SOAP 1.2 sends SOAPAction.
TEST_F(ASIServiceArgsTest, OtherRequestFormsWriteTheirBodiesAndHeaders) {
    ASIServiceArgs args;
    args.setMethodName("selTer");
    args.setSoapParams(SoapParams{{"sn", "1"}, {"jm", "D"}});

    args.setHttpWay(ASIServiceArgs::wayGet);
    EXPECT_EQ(args.requestBodyMessage(), "");
    EXPECT_EQ(args.headers(), (HeaderMap{{"Host", "127.0.0.1:8089"}}));
    EXPECT_EQ(args.requestSpec().method, "GET");

    args.setHttpWay(ASIServiceArgs::wayFormPost);
    EXPECT_EQ(args.requestBodyMessage(), "sn=1&jm=D");
    EXPECT_EQ(args.headers().at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(args.headers().at("Content-Length"), "9");
    EXPECT_FALSE(args.headers().contains("SOAPAction"));

    args.setHttpWay(ASIServiceArgs::waySoap12);
    EXPECT_EQ(args.requestBodyMessage(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
              "<soap12:Header></soap12:Header><soap12:Body>"
              "<selTer xmlns=\"http://tempuri.org/\"><sn>1</sn><jm>D</jm></selTer>"
              "</soap12:Body></soap12:Envelope>");
    EXPECT_EQ(args.headers().at("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_FALSE(args.headers().contains("SOAPAction"));

    // The envelope template follows the way.
    EXPECT_TRUE(args.defaultSoapMesage("H", "B").ends_with(
        "<soap12:Header>H</soap12:Header><soap12:Body>B</soap12:Body></soap12:Envelope>"));
    args.setHttpWay(ASIServiceArgs::waySoap11);
    EXPECT_TRUE(args.defaultSoapMesage("H", "B").ends_with(
        "\"><soap:Header>H</soap:Header><soap:Body>B</soap:Body></soap:Envelope>"));
}

// The SOAP header string goes inside the Header element. A preset body and headers replace the
// generated ones. Setting the same way keeps them, but a different way clears them, and with no
// parameters set the form body is then empty.
TEST_F(ASIServiceArgsTest, PresetBodyHeadersAndSoapHeader) {
    ASIServiceArgs args;
    args.setMethodName("selTer");
    args.setSoapHeader("<auth>k</auth>");
    EXPECT_EQ(args.requestBodyMessage(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
              "<soap:Header><auth>k</auth></soap:Header><soap:Body>"
              "<selTer xmlns=\"http://tempuri.org/\" /></soap:Body></soap:Envelope>");

    args.setBodyMessage("<preset/>");
    args.setHeaders(HeaderMap{{"X-Only", "1"}});
    args.setHttpWay(ASIServiceArgs::waySoap11);  // the same way keeps both
    EXPECT_EQ(args.requestBodyMessage(), "<preset/>");
    EXPECT_EQ(args.headers(), (HeaderMap{{"X-Only", "1"}}));

    args.setHttpWay(ASIServiceArgs::wayFormPost);  // a new way drops both
    EXPECT_EQ(args.requestBodyMessage(), "");
    EXPECT_EQ(args.headers().at("Content-Length"), "0");
}

// The factory sets no parameter list, hence the self-closing element. The SoapMessage variant
// returns its preset body unchanged.
TEST_F(ASIServiceArgsTest, ServiceMethodNameBuildsAParameterlessEnvelope) {
    auto args = ASIServiceArgs::serviceMethodName("getTerminalB");
    EXPECT_EQ(args->requestBodyMessage(),
              kSoap11Head + "<getTerminalB xmlns=\"http://tempuri.org/\" />" + kSoap11Tail);
    auto preset = ASIServiceArgs::serviceMethodNameSoapMessage("getTerminalB", std::string("<x/>"));
    EXPECT_EQ(preset->requestBodyMessage(), "<x/>");
}

// Static setters change the endpoint and namespace for descriptions that set none. "urn:x/"
// already ends in a slash, so SOAPAction is "urn:x/m".
TEST_F(ASIServiceArgsTest, ClassWideValuesApplyToLaterDescriptions) {
    ASIServiceArgs::setWebServiceURL("http://other.test:9000");
    ASIServiceArgs::setNameSapce("urn:x/");
    ASIServiceArgs args;
    args.setMethodName("m");
    EXPECT_EQ(args.requestURL(), "http://other.test:9000");
    EXPECT_EQ(args.headers().at("SOAPAction"), "urn:x/m");
    args.setServiceURL("");  // empty falls back to the class-wide endpoint
    EXPECT_EQ(args.webURL(), "http://other.test:9000");
    // A description's own URL also decides the host.
    args.setServiceURL("http://mine.test");
    EXPECT_EQ(args.hostName(), "mine.test");
}

}  // namespace
}  // namespace tracker
