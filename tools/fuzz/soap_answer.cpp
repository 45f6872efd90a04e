// Reads arbitrary bytes as a SOAP-route answer under every method name the parser knows, and as
// a node tree.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "service/soap/XmlParseHelper.h"

namespace {

constexpr std::string_view kMethods[] = {
    "getTerminalB", "selTer",    "getTerminalBySnB", "getHistoryB", "selWLnew",     "selChildVip",
    "UserLogin",    "addter",    "AddUser",          "AddUserDL",   "upTerChange",  "WorkMode",
    "CarNum",       "LisMode",   "UpStat",           "upInfo",      "wlxmsend",     "UpOrAddnew",
    "AppPay",       "AppWLprice", "upWL",            "addinfophone", "sendCommand", "selfb",
    "AppIsroad_all",
};

void touch(const tracker::Car& car) {
    for (int f = 0; f < tracker::Car::fieldCount; ++f) (void)car.view(static_cast<tracker::Car::Field>(f));
}

void touch(const tracker::SoapResult& result) {
    if (auto* cars = std::get_if<tracker::CarList>(&result)) {
        for (const auto& car : *cars) touch(*car);
    } else if (auto* car = std::get_if<std::shared_ptr<tracker::Car>>(&result)) {
        touch(**car);
    } else if (auto* devices = std::get_if<tracker::MoveDeviceList>(&result)) {
        for (const auto& device : *devices) (void)device->vipID;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tracker::XmlParseHelper parser(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::string_view method : kMethods) touch(parser.soapMessageResultXml(method));
    if (auto tree = parser.xmlNode()) (void)tree->InnerXml();
    (void)parser.soapXmlSelectSingleNode("//soap:Body");
    (void)parser.selectNodes("//Terminal");
    // Attributes and texts come back from queries too.
    (void)parser.selectSingleNode("//@*");
    (void)parser.selectNodes("//text()");
    return 0;
}
