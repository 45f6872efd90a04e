/*
 * Tests the static SoapHelper builders, which make envelopes with no header element: either
 * templates with a "%@" placeholder, or method elements filled with escaped parameters. The
 * service namespace comes from settings installed at the start of the test and cleared at its end.
 */
#include "service/soap/SoapHelper.h"

#include <gtest/gtest.h>

#include "platform/core/Settings.h"

namespace tracker {
namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
    "<soap:Body>";
// Closes the body and the envelope; each expected string is kHead, then the body content, then
// this.
const std::string kTail = "</soap:Body></soap:Envelope>";

TEST(SoapHelper, EnvelopesWithoutHeaderElement) {
    platform::Settings values;
    values.set("service_namespace", "http://tempuri.org/");
    platform::installSettings(std::move(values));

    struct Case {
        std::string made, expected;
    };
    // An empty parameter list and std::nullopt both give an open and close pair with nothing
    // between them. The explicit-namespace builder uses "urn:x" instead of the settings value,
    // escapes "<", "&" and ">", and passes non-ASCII text through unchanged.
    const Case cases[] = {
        {SoapHelper::defaultSoapMesage(), kHead + "%@" + kTail},
        {SoapHelper::methodSoapMessage("getTerminalB"),
         kHead + "<getTerminalB xmlns=\"http://tempuri.org/\">%@</getTerminalB>" + kTail},
        {SoapHelper::arrayToDefaultSoapMessage(SoapParams{}, "upInfo"),
         kHead + "<upInfo xmlns=\"http://tempuri.org/\"></upInfo>" + kTail},
        {SoapHelper::arrayToDefaultSoapMessage(std::nullopt, "upInfo"),
         kHead + "<upInfo xmlns=\"http://tempuri.org/\"></upInfo>" + kTail},
        {SoapHelper::arrayToNameSpaceSoapMessage("urn:x", SoapParams{{"sn", "8612"}, {"name", "<车&>"}}, "upInfo"),
         kHead + "<upInfo xmlns=\"urn:x\"><sn>8612</sn><name>&lt;车&amp;&gt;</name></upInfo>" + kTail},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
    // Clears the namespace so later tests start from empty settings.
    platform::installSettings(platform::Settings());
}

}  // namespace
}  // namespace tracker
