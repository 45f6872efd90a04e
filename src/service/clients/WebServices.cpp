/*
 * Sends SOAP calls as HTTP POSTs, either blocking and returning the parsed result, or
 * asynchronously with the outcome passed to a weakly held delegate. Both paths build the request
 * through commonSharedRequestUrl. The asynchronous path keeps one transport request in request_,
 * which is cancelled before the next call starts and in the destructor. Answers with status 200
 * are read by the SOAP reader under the method name. Other statuses and transport errors go to
 * failed(), which clears receivedData_ before telling the delegate.
 */
#include "service/clients/WebServices.h"

#include <span>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/AnswerIntake.h"
#include "service/soap/SoapText.h"
#include "service/soap/SoapXmlParseHelper.h"

namespace tracker {
namespace {

// Both settings are read again on each call, so a changed value applies from the next request on.
std::string serviceNameSpace() { return platform::settings().value("service_namespace"); }

std::string secondServiceURL() { return platform::settings().value("web_services_url"); }

SoapResult read(const std::string& body, std::string_view methodName) {
    // The reader takes bytes, so the body's characters are viewed as unsigned bytes without a
    // copy; the view lives only as long as body.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    return SoapXmlParseHelper::SoapMessageResultXml(bytes, methodName);
}

// The method name is the SOAPAction with every occurrence of the service namespace removed.
std::string methodFromAction(std::string action) {
    const std::string nameSpace = serviceNameSpace();
    // An empty namespace would match at the same position forever without advancing, so the action
    // is returned as it is.
    if (nameSpace.empty()) return action;
    // The search resumes at the erase point, so each match is removed once: with namespace "ns/",
    // the action "ns/Get" becomes "Get".
    for (auto at = action.find(nameSpace); at != std::string::npos; at = action.find(nameSpace, at)) {
        action.erase(at, nameSpace.size());
    }
    return action;
}

}  // namespace

WebServices::WebServices(std::weak_ptr<WebServiceDelegate> delegate) : delegate_(std::move(delegate)) {}

WebServices::~WebServices() {
    if (request_) request_->cancel();
}

platform::net::RequestSpec WebServices::commonSharedRequestUrl(const std::string& url, const std::string& nameSpace,
                                                               const std::string& methodName,
                                                               const std::string& soapMessage) {
    platform::net::RequestSpec spec;
    spec.url = url;
    spec.method = "POST";
    spec.timeout = kTimeout;
    // The Host header names the port too when the URL has one, as HTTP requires.
    spec.headers = {{"Host", SoapText::hostWithPort(url)},
                    {"Content-Type", "text/xml; charset=utf-8"},
                    {"Content-Length", std::to_string(soapMessage.size())},
                    {"SOAPAction", nameSpace + methodName}};
    spec.body = soapMessage;
    return spec;
}

SoapResult WebServices::syncServiceUrl(const std::string& url, const std::string& nameSpace,
                                       const std::string& methodName, const std::string& soapMessage) {
    auto request = platform::net::http().newRequest(commonSharedRequestUrl(url, nameSpace, methodName, soapMessage));
    auto outcome = request->startSynchronous();
    const auto* response = std::get_if<platform::net::Response>(&outcome);
    // A transport error and a status other than 200 both yield the empty text.
    if (response == nullptr || response->status != 200) return std::string();
    return read(response->body, methodName);
}

SoapResult WebServices::syncServiceMethod(const std::string& methodName, const std::string& soapMessage) {
    return syncServiceUrl(secondServiceURL(), serviceNameSpace(), methodName, soapMessage);
}

void WebServices::asyncServiceUrl(const std::string& url, const std::string& nameSpace, const std::string& methodName,
                                  const std::string& soapMessage) {
    if (request_) request_->cancel();
    const auto spec = commonSharedRequestUrl(url, nameSpace, methodName, soapMessage);
    // The action is captured by value so that finished() can derive the method name from it when
    // the answer arrives.
    const std::string action = nameSpace + methodName;
    request_ = platform::net::http().newRequest(spec);
    // While a call runs, receivedData_ holds an empty text rather than none, so receivedData()
    // tells a running call apart from one that failed.
    receivedData_ = std::string();
    // The request is cancelled when this client goes, so no callback outlives it.
    request_->startAsynchronous([this, action](platform::net::Response response) { finished(action, std::move(response)); },
                                [this](platform::net::Error error) { failed(std::move(error)); });
}

void WebServices::asyncServiceMethod(const std::string& methodName, const std::string& soapMessage) {
    asyncServiceUrl(secondServiceURL(), serviceNameSpace(), methodName, soapMessage);
}

void WebServices::finished(const std::string& soapAction, platform::net::Response response) {
    if (response.status != 200) {
        // A fault or an error page is a failure, not an answer with no value.
        failed({platform::net::FailureKind::BadStatus, "status " + std::to_string(response.status), response.status});
        return;
    }
    // The body is moved into receivedData_ and read from there, so it stays available through
    // receivedData() after the delegate is told.
    receivedData_ = std::move(response.body);
    platform::log("data string (" + std::to_string(receivedData_->size()) + " bytes)");
    // An answer that cannot be taken goes through failed(), which drops receivedData_ and reports
    // an error instead of a result.
    platform::net::takeAnswer(
        [&] {
            // The method name is the full action with the configured namespace removed, not the
            // methodName given. An action built with that same namespace yields methodName, while
            // one built with another namespace keeps that namespace in the name.
            const auto result = read(*receivedData_, methodFromAction(soapAction));
            if (auto delegate = delegate_.lock()) delegate->requestFinishedMessage(result);
        },
        [this](platform::net::Error error) { failed(std::move(error)); });
}

void WebServices::failed(platform::net::Error error) {
    receivedData_.reset();
    // The delegate is held weakly: if it is gone, the outcome is dropped.
    if (auto delegate = delegate_.lock()) delegate->requestFailedMessage(error);
}

}  // namespace tracker
