/*
 * Sends one SOAP method with its parameters and sorts the response: a result the service did not
 * accept goes to failed, while an accepted one gets its XML parser pointed at the filtered XML
 * before answered runs.
 */
#include "devices/DeviceSoapCall.h"

#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"

namespace tracker {

void DeviceSoapCall::send(const std::string& method, SoapParams params,
                          std::function<void(ASIServiceResult&)> answered, std::function<void()> failed) {
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName(method);
    args->setSoapParams(std::move(params));
    auto request = ASIServiceHTTPRequest::requestWithArgs(args);
    // The callback holds the request weakly; if the request is gone by then, neither callback
    // runs.
    std::weak_ptr<ASIServiceHTTPRequest> weakRequest = request;
    request->success(
        [weakRequest, answered = std::move(answered), failed] {
            auto request = weakRequest.lock();
            if (!request) return;
            auto result = request->ServiceResult();
            if (!result->success()) {
                failed();
                return;
            }
            // This must precede answered, since callers read the parsed message from this data
            // source.
            result->xmlParse().setDataSource(result->filterXml());
            answered(*result);
        },
        failed);
}

}  // namespace tracker
