/*
 * Builds the wire form of a SOAP-route request from the description's fields: URL, headers and
 * body are each recomputed on demand from the way, method name, parameters and any preset body or
 * headers. The endpoint and namespace fall back to the installed settings, which the class-wide
 * setters replace. `requestSpec` gathers URL, method, headers, body and timeout, and `request`
 * hands them to the HTTP client. Changing the way after presetting a body drops that body, so the
 * way is chosen first.
 */
#include "service/soap/ASIServiceArgs.h"

#include <chrono>

#include "platform/core/Settings.h"

#include "service/soap/SoapText.h"

namespace tracker {

namespace {

// The class-wide endpoint and namespace are the settings themselves, so that replacing them
// and installing new settings (as tests do) cannot disagree.
void replaceSetting(std::string_view name, std::string value) {
    // Copies the whole installed set, changes one value and installs the copy, so every other
    // setting carries over.
    platform::Settings values = platform::settings();
    values.set(name, std::move(value));
    platform::installSettings(std::move(values));
}

}  // namespace

// httpWay_ starts at wayGet, so this counts as a change of way and clears the body and headers,
// which are empty at this point anyway.
ASIServiceArgs::ASIServiceArgs() { setHttpWay(waySoap11); }

void ASIServiceArgs::setWebServiceURL(std::string url) { replaceSetting("soap_url", std::move(url)); }

void ASIServiceArgs::setNameSapce(std::string nameSpace) { replaceSetting("service_namespace", std::move(nameSpace)); }

std::shared_ptr<ASIServiceArgs> ASIServiceArgs::serviceMethodName(std::string methodName) {
    return serviceMethodNameSoapMessage(std::move(methodName), std::nullopt);
}

std::shared_ptr<ASIServiceArgs> ASIServiceArgs::serviceMethodNameSoapMessage(
    std::string methodName, std::optional<std::string> soapMessage) {
    auto args = std::make_shared<ASIServiceArgs>();
    args->setMethodName(std::move(methodName));
    // The description is SOAP 1.1 from construction, so the built envelope is of that version; an
    // empty text counts as no body.
    if (soapMessage && !soapMessage->empty()) {
        args->setBodyMessage(std::move(*soapMessage));
    } else {
        args->setBodyMessage(args->stringSoapMessage(std::nullopt));
    }
    return args;
}

void ASIServiceArgs::setHttpWay(std::int32_t way) {
    if (way != httpWay_) {
        bodyMessage_.clear();
        headers_.reset();
    }
    httpWay_ = way;
}

std::string ASIServiceArgs::webURL() const {
    if (serviceURL_ && !serviceURL_->empty()) return *serviceURL_;
    return platform::settings().value("soap_url");
}

std::string ASIServiceArgs::effectiveNameSpace() const {
    if (serviceNameSpace_) return *serviceNameSpace_;
    return platform::settings().value("service_namespace");
}

std::string ASIServiceArgs::requestURL() const {
    std::string url = webURL();
    if (httpWay_ == waySoap11 || httpWay_ == waySoap12) return url;
    url += "/";
    url += methodName_.value_or("");
    if (httpWay_ == wayGet) {
        std::string query = paramsTostring();
        if (!query.empty()) url += "?" + query;
    }
    return url;
}

std::string ASIServiceArgs::hostName() const { return SoapText::hostWithPort(requestURL()); }

HeaderMap ASIServiceArgs::headers() const {
    // A preset but empty map counts as none, so the computed headers are used.
    if (headers_ && !headers_->empty()) return *headers_;
    HeaderMap headers{{"Host", hostName()}};
    if (httpWay_ == wayGet) return headers;
    if (httpWay_ == wayFormPost) {
        headers["Content-Type"] = "application/x-www-form-urlencoded";
    } else if (httpWay_ == waySoap11) {
        headers["Content-Type"] = "text/xml; charset=utf-8";
    } else if (httpWay_ == waySoap12) {
        headers["Content-Type"] = "application/soap+xml; charset=utf-8";
    }
    // Content-Length is the byte size of the body requestBodyMessage returns, so a preset body is
    // what it counts.
    headers["Content-Length"] = std::to_string(requestBodyMessage().size());
    if (httpWay_ == waySoap11) {
        // Only SOAP 1.1 carries SOAPAction; an empty namespace gives no action and so no header.
        std::string action = soapAction(effectiveNameSpace(), methodName_.value_or(""));
        if (!action.empty()) headers["SOAPAction"] = std::move(action);
    }
    return headers;
}

std::string ASIServiceArgs::requestBodyMessage() const {
    // GET sends no body even when one is preset; for the other ways a preset body comes before
    // anything built from the parameters.
    if (httpWay_ == wayGet) return {};
    if (!bodyMessage_.empty()) return bodyMessage_;
    if (httpWay_ == wayFormPost) return paramsTostring();
    return stringSoapMessage(soapParams_);
}

std::string ASIServiceArgs::defaultSoapMesage(std::string_view header, std::string_view body) const {
    const auto version = httpWay_ == waySoap11 ? SoapText::Version::soap11 : SoapText::Version::soap12;
    return SoapText::envelope(version, header, body, false);
}

std::string ASIServiceArgs::stringSoapMessage(const std::optional<SoapParams>& params) const {
    return defaultSoapMesage(soapHeader_.value_or(""),
                             methodElement(methodName_.value_or(""), effectiveNameSpace(), params));
}

std::string ASIServiceArgs::methodElement(std::string_view methodName, std::string_view nameSpace,
                                          const std::optional<SoapParams>& params) {
    // Appended piece by piece: gcc at -O3 misreads the temporaries of a chain of "+".
    std::string element = "<";
    element.append(methodName);
    if (!nameSpace.empty()) element.append(" xmlns=\"").append(nameSpace).append("\"");
    // An absent list gives "<M xmlns="ns" />", while a present but empty list gives "<M
    // xmlns="ns"></M>".
    if (!params) return element.append(" />");
    return element.append(">").append(paramsFormatString(*params)).append("</").append(methodName).append(">");
}

std::string ASIServiceArgs::paramsFormatString(const SoapParams& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        text += "<" + name + ">" + SoapText::escaped(value) + "</" + name + ">";
    }
    return text;
}

std::string ASIServiceArgs::paramsTostring() const {
    std::string text;
    if (!soapParams_) return text;
    for (const auto& [name, value] : *soapParams_) {
        if (!text.empty()) text += "&";
        text += name + "=" + value;
    }
    return text;
}

std::string ASIServiceArgs::soapAction(const std::optional<std::string>& nameSpace, std::string_view methodName) {
    if (!nameSpace || nameSpace->empty()) return {};
    if (nameSpace->back() == '/') return *nameSpace + std::string(methodName);
    return *nameSpace + "/" + std::string(methodName);
}

platform::net::RequestSpec ASIServiceArgs::requestSpec() const {
    platform::net::RequestSpec spec;
    spec.url = requestURL();
    spec.method = httpWay_ == wayGet ? "GET" : "POST";
    for (const auto& [name, value] : headers()) spec.headers.emplace_back(name, value);
    if (httpWay_ != wayGet) spec.body = requestBodyMessage();
    // The seconds are held as a double and converted to the client's duration type with
    // duration_cast.
    spec.timeout = std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(timeOutSeconds_));
    return spec;
}

std::shared_ptr<platform::net::Request> ASIServiceArgs::request() const {
    return platform::net::http().newRequest(requestSpec());
}

}  // namespace tracker
