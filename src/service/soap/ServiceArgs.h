#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/soap/ASIServiceArgs.h"

namespace tracker {

// The description of a request of the queued SOAP clients: SOAP 1.1 only, to the endpoint.
class ServiceArgs {
public:
    // Class-wide endpoint and namespace of these descriptions; until set they are the tracking
    // service's own (`soap_url`, `service_namespace`).
    static void setWebServiceURL(std::string url);
    static void setNameSapce(std::string nameSpace);

    // A description whose preset envelope is the parameterless one of the method.
    static std::shared_ptr<ServiceArgs> serviceMethodName(std::string methodName);
    // The same with the given envelope; an absent or empty one gives the parameterless envelope.
    static std::shared_ptr<ServiceArgs> serviceMethodNameSoapMessage(std::string methodName,
                                                                     std::optional<std::string> soapMessage);

    const std::optional<std::string>& serviceURL() const { return serviceURL_; }
    void setServiceURL(std::optional<std::string> url) { serviceURL_ = std::move(url); }
    const std::optional<std::string>& serviceNameSpace() const { return serviceNameSpace_; }
    void setServiceNameSpace(std::optional<std::string> nameSpace) { serviceNameSpace_ = std::move(nameSpace); }
    const std::optional<std::string>& methodName() const { return methodName_; }
    void setMethodName(std::optional<std::string> name) { methodName_ = std::move(name); }
    void setSoapMessage(std::string message) { soapMessage_ = std::move(message); }
    const std::optional<std::string>& soapHeader() const { return soapHeader_; }
    void setSoapHeader(std::optional<std::string> header) { soapHeader_ = std::move(header); }
    void setHeaders(HeaderMap headers) { headers_ = std::move(headers); }
    const std::optional<SoapParams>& soapParams() const { return soapParams_; }
    void setSoapParams(std::optional<SoapParams> params) { soapParams_ = std::move(params); }

    // `serviceURL` when present and not empty, else the class-wide endpoint.
    std::string webURL() const;
    // `serviceNameSpace` when present (even empty), else the class-wide namespace.
    std::string effectiveNameSpace() const;
    // The preset envelope when not empty, else the envelope of the parameters.
    std::string soapMessage() const;
    std::string stringSoapMessage(const std::optional<SoapParams>& params) const;
    static std::string paramsFormatString(const SoapParams& params) { return ASIServiceArgs::paramsFormatString(params); }
    static std::string soapAction(const std::optional<std::string>& nameSpace, std::string_view methodName) {
        return ASIServiceArgs::soapAction(nameSpace, methodName);
    }
    // The SOAP 1.1 envelope with a line break after the declaration and after its start tag.
    static std::string defaultSoapMesage(std::string_view header, std::string_view body);
    // The preset headers when there are any, else Host, Content-Type, Content-Length and, when
    // not empty, SOAPAction.
    HeaderMap headers() const;

private:
    std::optional<std::string> serviceURL_;
    std::optional<std::string> serviceNameSpace_;
    std::optional<std::string> methodName_;
    std::string soapMessage_;
    std::optional<std::string> soapHeader_;
    HeaderMap headers_;
    std::optional<SoapParams> soapParams_;
};

}  // namespace tracker
