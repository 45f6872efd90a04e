// Feeds arbitrary bytes to the second SOAP answer reader, as text and as bytes, for every method
// it knows, and through its general node operations.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "service/soap/SoapXmlParseHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const std::uint8_t> bytes(data, size);
    for (const char* method : {"UserLogin", "getTerminalB", "getTerminalBySnB", "getHistoryB", "getSnOrTname", "addter",
                               "upInfo", "UpOrAddnew", "selWL", "AddUser", "selChildVip", "unknown"}) {
        tracker::SoapXmlParseHelper::SoapMessageResultXml(text, method);
        tracker::SoapXmlParseHelper::SoapMessageResultXml(bytes, method);
    }
    tracker::SoapXmlParseHelper::XmlToArray(text);
    tracker::SoapXmlParseHelper::rootNodeToArray(text);
    tracker::SoapXmlParseHelper::SearchNodeToArray(text, "Terminal");
    tracker::SoapXmlParseHelper::SearchNodeToObject<tracker::Car>(text, "Terminal");
    tracker::SoapXmlParseHelper::rootNodeToObject<tracker::WeiLan>(text);
    return 0;
}
