/*
 * Builds a SOAP 1.1 request description whose endpoint and namespace fall back first to
 * process-wide overrides and then to the installed settings. The overrides are function-local
 * statics, set by the class-wide setters and never cleared, so once set they win over any later
 * change of settings. The body is a preset message or one built from the parameters, and the
 * headers are computed from that body unless preset ones are given.
 */
#include "service/soap/ServiceArgs.h"

#include "platform/core/Settings.h"
#include "service/soap/SoapText.h"

namespace tracker {
namespace {

std::optional<std::string>& endpointOverride() {
    static std::optional<std::string> url;
    return url;
}

std::optional<std::string>& nameSpaceOverride() {
    static std::optional<std::string> nameSpace;
    return nameSpace;
}

}  // namespace

void ServiceArgs::setWebServiceURL(std::string url) { endpointOverride() = std::move(url); }

void ServiceArgs::setNameSapce(std::string nameSpace) { nameSpaceOverride() = std::move(nameSpace); }

std::shared_ptr<ServiceArgs> ServiceArgs::serviceMethodName(std::string methodName) {
    return serviceMethodNameSoapMessage(std::move(methodName), std::nullopt);
}

std::shared_ptr<ServiceArgs> ServiceArgs::serviceMethodNameSoapMessage(std::string methodName,
                                                                       std::optional<std::string> soapMessage) {
    auto args = std::make_shared<ServiceArgs>();
    args->setMethodName(std::move(methodName));
    if (soapMessage && !soapMessage->empty()) {
        args->setSoapMessage(std::move(*soapMessage));
    } else {
        args->setSoapMessage(args->stringSoapMessage(std::nullopt));
    }
    return args;
}

// Precedence: a non-empty serviceURL, then the override, then the `soap_url` setting, which is
// read even when the override is used.
std::string ServiceArgs::webURL() const {
    if (serviceURL_ && !serviceURL_->empty()) return *serviceURL_;
    return endpointOverride().value_or(platform::settings().value("soap_url"));
}

// A present namespace wins even when empty, which leaves the method element without an xmlns
// attribute.
std::string ServiceArgs::effectiveNameSpace() const {
    if (serviceNameSpace_) return *serviceNameSpace_;
    return nameSpaceOverride().value_or(platform::settings().value("service_namespace"));
}

std::string ServiceArgs::soapMessage() const {
    return soapMessage_.empty() ? stringSoapMessage(soapParams_) : soapMessage_;
}

std::string ServiceArgs::stringSoapMessage(const std::optional<SoapParams>& params) const {
    return defaultSoapMesage(soapHeader_.value_or(""),
                             ASIServiceArgs::methodElement(methodName_.value_or(""), effectiveNameSpace(), params));
}

std::string ServiceArgs::defaultSoapMesage(std::string_view header, std::string_view body) {
    return SoapText::envelope(SoapText::Version::soap11, header, body, true);
}

HeaderMap ServiceArgs::headers() const {
    // A non-empty preset map replaces every computed header; otherwise Host comes from the
    // endpoint alone and Content-Length from the message built just above.
    if (!headers_.empty()) return headers_;
    const std::string message = soapMessage();
    // The Host header names the port too when the endpoint has one, as HTTP requires.
    HeaderMap headers{{"Host", SoapText::hostWithPort(webURL())},
                      {"Content-Type", "text/xml; charset=utf-8"},
                      {"Content-Length", std::to_string(message.size())}};
    const std::string action = soapAction(effectiveNameSpace(), methodName_.value_or(""));
    if (!action.empty()) headers["SOAPAction"] = action;
    return headers;
}

}  // namespace tracker
