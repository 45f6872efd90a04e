#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/clients/ServiceRequest.h"
#include "service/soap/XmlNode.h"
#include "service/soap/XmlParseHelper.h"

namespace tracker {

// The answer of a queued SOAP client's request. Namespace and method come from the request's
// "SOAPAction"; the rest is computed from the answer when asked for.
class ServiceResult {
public:
    // `request` may be null: a wrapper without a request.
    static std::shared_ptr<ServiceResult> requestResult(std::shared_ptr<ServiceRequest> request);

    const std::shared_ptr<ServiceRequest>& request() const { return request_; }
    // "SOAPAction" up to and including its last "/"; empty without one.
    std::string nameSpace() const;
    // "SOAPAction" after the namespace; empty when the namespace is.
    std::string methodName() const;
    UserInfo userInfo() const;
    std::string xmlnsAttr() const;
    // Yes exactly when there is answer text.
    bool success() const { return !xmlString().empty(); }
    // The answer text when the request got one with status 200, else the empty text.
    std::string xmlString() const;
    std::string searchName() const;
    std::string xpath() const;
    std::string filterXml() const;
    // Gives the parser the filtered text and copies the method's result element, if any.
    std::shared_ptr<XmlNode> methodNode();
    // The method's result text read as JSON; none without a result element, with an empty text,
    // or when the text is no JSON.
    std::optional<nlohmann::json> json();
    XmlParseHelper& xmlParse() { return xmlParse_; }

private:
    explicit ServiceResult(std::shared_ptr<ServiceRequest> request);
    std::string soapAction() const;

    std::shared_ptr<ServiceRequest> request_;
    XmlParseHelper xmlParse_;
};

}  // namespace tracker
