#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/Http.h"

namespace tracker {

// One parameter of a SOAP-route call: its name and its value. A list's order is the wire order.
using SoapParam = std::pair<std::string, std::string>;
using SoapParams = std::vector<SoapParam>;
using HeaderMap = std::map<std::string, std::string>;

// The description of one SOAP-route request: the method, its parameters and how they go on the
// wire. Every value is computed from the fields when asked for; nothing is cached.
class ASIServiceArgs {
public:
    // Request forms.
    static constexpr std::int32_t wayGet = 0;
    static constexpr std::int32_t wayFormPost = 1;
    static constexpr std::int32_t waySoap11 = 2;
    static constexpr std::int32_t waySoap12 = 3;

    ASIServiceArgs();

    // Class-wide endpoint and namespace: they replace the settings `soap_url` and
    // `service_namespace`, which every description reads.
    static void setWebServiceURL(std::string url);
    static void setNameSapce(std::string nameSpace);

    // A description whose preset body is the parameterless envelope of the method.
    static std::shared_ptr<ASIServiceArgs> serviceMethodName(std::string methodName);
    // The same with the given body; an absent or empty body gives the parameterless envelope.
    static std::shared_ptr<ASIServiceArgs> serviceMethodNameSoapMessage(
        std::string methodName, std::optional<std::string> soapMessage);

    std::int32_t httpWay() const { return httpWay_; }
    // A new way drops a preset body and preset headers; the current way again keeps them.
    void setHttpWay(std::int32_t way);

    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // The charset of an answer that names none.
    const std::string& defaultEncoding() const { return defaultEncoding_; }
    void setDefaultEncoding(std::string encoding) { defaultEncoding_ = std::move(encoding); }

    const std::optional<std::string>& serviceURL() const { return serviceURL_; }
    void setServiceURL(std::optional<std::string> url) { serviceURL_ = std::move(url); }
    const std::optional<std::string>& serviceNameSpace() const { return serviceNameSpace_; }
    void setServiceNameSpace(std::optional<std::string> nameSpace) { serviceNameSpace_ = std::move(nameSpace); }
    const std::optional<std::string>& methodName() const { return methodName_; }
    void setMethodName(std::optional<std::string> name) { methodName_ = std::move(name); }
    void setBodyMessage(std::string body) { bodyMessage_ = std::move(body); }
    const std::optional<std::string>& soapHeader() const { return soapHeader_; }
    void setSoapHeader(std::optional<std::string> header) { soapHeader_ = std::move(header); }
    void setHeaders(std::optional<HeaderMap> headers) { headers_ = std::move(headers); }
    const std::optional<SoapParams>& soapParams() const { return soapParams_; }
    void setSoapParams(std::optional<SoapParams> params) { soapParams_ = std::move(params); }

    // `serviceURL` when present and not empty, else the class-wide endpoint.
    std::string webURL() const;
    // `serviceNameSpace` when present (even empty), else the class-wide namespace.
    std::string effectiveNameSpace() const;
    std::string requestURL() const;
    // The host of the request URL, with ":port" when the URL names one.
    std::string hostName() const;
    // The preset headers when there are any, else the ones the request form needs.
    HeaderMap headers() const;
    std::string requestBodyMessage() const;
    // The envelope of the description's SOAP version (1.1 for way 2, 1.2 otherwise) holding the
    // header and the body, on one line.
    std::string defaultSoapMesage(std::string_view header, std::string_view body) const;
    // The whole envelope; no list gives a self-closing method element.
    std::string stringSoapMessage(const std::optional<SoapParams>& params) const;
    // The body's method element, in the namespace when there is one; no list makes it self-closing.
    static std::string methodElement(std::string_view methodName, std::string_view nameSpace,
                                     const std::optional<SoapParams>& params);
    // One element per parameter; values are XML-escaped.
    static std::string paramsFormatString(const SoapParams& params);
    // "name=value" pairs joined by "&", written unchanged.
    std::string paramsTostring() const;
    static std::string soapAction(const std::optional<std::string>& nameSpace, std::string_view methodName);

    // What a request configured from this description sends.
    platform::net::RequestSpec requestSpec() const;
    // A plain request of the HTTP client, configured from this description.
    std::shared_ptr<platform::net::Request> request() const;

private:

    std::int32_t httpWay_ = wayGet;
    double timeOutSeconds_ = 60.0;
    std::string defaultEncoding_ = "UTF-8";
    std::optional<std::string> serviceURL_;
    std::optional<std::string> serviceNameSpace_;
    std::optional<std::string> methodName_;
    std::string bodyMessage_;
    std::optional<std::string> soapHeader_;
    std::optional<HeaderMap> headers_;
    std::optional<SoapParams> soapParams_;
};

}  // namespace tracker
