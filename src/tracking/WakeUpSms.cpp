/*
 * Sends the wake-up text to a device through the service's wlxmsend call and reports the outcome
 * in a banner. The `inFlight_` flag allows one request at a time and is cleared by whichever
 * callback ends the request. The callbacks reach the sender only through a weak pointer. An answer
 * text of "0" counts as accepted; any other answer also records a refusal with ChangeLedger.
 */
#include "tracking/WakeUpSms.h"

#include <variant>

#include "platform/ui/Banner.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/ChangeLedger.h"
#include "service/soap/ASIServiceArgs.h"

namespace tracker {

namespace {
constexpr const char* kMethod = "wlxmsend";
constexpr const char* kNetworkError = "加载失败，网络通讯异常";
}  // namespace

bool WakeUpSms::wlxmsendWithMobile(const std::string& mobile, const std::string& content) {
    // A call made while an earlier request is pending returns false and sends nothing; the flag is
    // set before the request is built.
    if (inFlight_) return false;
    inFlight_ = true;
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName(kMethod);
    // The check field is built from the mobile number alone, not from the content.
    args->setSoapParams(SoapParams{{"Mobile", mobile}, {"Content", content}, {"jm", GpsApiClient::jmWithFields({mobile})}});
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    // Weak, so a pending request does not keep the sender alive; if the sender is gone, there is
    // no flag left to clear.
    std::weak_ptr<WakeUpSms> weak = weak_from_this();
    const auto ended = [weak] {
        if (auto me = weak.lock()) me->inFlight_ = false;
    };
    request->success(
        [weakRequest, ended] {
            // Cleared first, so that every early return below still ends the request.
            ended();
            // The request's own callbacks hold it weakly, so they form no cycle with it; a
            // released request leaves no result to read.
            auto request = weakRequest.lock();
            if (!request) return;
            auto result = request->ServiceResult();
            if (!result->success()) {
                platform::ui::Banner::showError(kNetworkError);
                return;
            }
            result->xmlParse().setDataSource(result->filterXml());
            const auto parsed = result->xmlParse().soapMessageResultXml(kMethod);
            const auto* text = std::get_if<std::string>(&parsed);
            // Only the text "0" is success; an answer that is not text, or any other text, takes
            // the refusal branch.
            if (text && *text == "0") {
                platform::ui::Banner::showInfo("唤醒命令已下发，请稍等几分钟！");
            } else {
                ChangeLedger::answerRefused();
                platform::ui::Banner::showError("唤醒命令下发失败,请稍后重试");
            }
        },
        [ended] {
            ended();
            platform::ui::Banner::showError(kNetworkError);
        });
    return true;
}

}  // namespace tracker
