/*
 * Builds SOAP 1.1 request text by nesting templates: the envelope's body holds "%@",
 * nameSpaceSoapMessage puts the method element there with its own "%@", and the array functions
 * put the escaped parameter elements in that second place.
 */
#include "service/soap/SoapHelper.h"

#include "platform/core/Settings.h"
#include "service/soap/SoapText.h"

namespace tracker {
namespace {

// Only the first "%@" is replaced, and text without one comes back unchanged.
std::string fill(std::string text, std::string_view content) {
    const auto at = text.find(SoapHelper::kPlaceholder);
    if (at != std::string::npos) text.replace(at, SoapHelper::kPlaceholder.size(), content);
    return text;
}

}  // namespace

std::string SoapHelper::defaultSoapMesage() {
    return SoapText::envelope(SoapText::Version::soap11, std::nullopt, kPlaceholder, true);
}

std::string SoapHelper::methodSoapMessage(std::string_view methodName) {
    // The namespace is read from the "service_namespace" setting on each call.
    return nameSpaceSoapMessage(platform::settings().value("service_namespace"), methodName);
}

std::string SoapHelper::nameSpaceSoapMessage(std::string_view nameSpace, std::string_view methodName) {
    std::string element = "<";
    element.append(methodName).append(" xmlns=\"").append(nameSpace).append("\">");
    element.append(kPlaceholder).append("</").append(methodName).append(">");
    return fill(defaultSoapMesage(), element);
}

std::string SoapHelper::arrayToDefaultSoapMessage(const std::optional<SoapParams>& params, std::string_view methodName) {
    // Without parameters the placeholder becomes empty, giving an empty method element such as
    // '<Ping xmlns="ns"></Ping>'.
    return fill(methodSoapMessage(methodName), params ? ASIServiceArgs::paramsFormatString(*params) : "");
}

std::string SoapHelper::arrayToNameSpaceSoapMessage(std::string_view nameSpace, const std::optional<SoapParams>& params,
                                                    std::string_view methodName) {
    return fill(nameSpaceSoapMessage(nameSpace, methodName), params ? ASIServiceArgs::paramsFormatString(*params) : "");
}

}  // namespace tracker
