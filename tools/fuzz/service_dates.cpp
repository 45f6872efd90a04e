// Reads arbitrary bytes as a date text of the service and as the time server's Date header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "util/SystemUtil.h"

namespace {

// A time server whose answer carries the input as its Date header.
class DateHeaderServer final : public platform::net::Http {
public:
    std::string date;

    // Only blockingGet answers; an asynchronous get fails at once.
    void get(platform::net::GetRequest, std::function<void(platform::net::Response)>,
             std::function<void(platform::net::Error)> onFailure) override {
        onFailure({});
    }
    std::shared_ptr<platform::net::Request> newRequest(platform::net::RequestSpec) override { return nullptr; }
    // Every blocking request gets status 200 with the current input as its Date header, whatever
    // URL it names.
    platform::net::Outcome blockingGet(const std::string&, platform::Duration) override {
        platform::net::Response response;
        response.status = 200;
        response.headers = {{"Date", date}};
        return response;
    }
};

// Setup runs once, on the first call: empty settings, the phone in Shanghai, and this transport
// installed and kept alive by the static for the whole run.
DateHeaderServer& server() {
    static const auto made = [] {
        platform::installSettings(platform::Settings());
        tracker::SystemUtil::setLocalTimeZone("Asia/Shanghai");
        auto transport = std::make_shared<DateHeaderServer>();
        platform::net::installHttp(transport);
        return transport;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // stringFromDate runs only on a text that was read as a date.
    if (auto date = tracker::SystemUtil::dateFromString(text)) (void)tracker::SystemUtil::stringFromDate(*date);
    (void)tracker::SystemUtil::getTimeConversion(text);
    (void)tracker::SystemUtil::getDiffer(text, "2016/05/12 10:00:00");
    // The header is set before nowinternetDate, whose blocking request reads it.
    server().date = text;
    (void)tracker::SystemUtil::nowinternetDate();
    return 0;
}
