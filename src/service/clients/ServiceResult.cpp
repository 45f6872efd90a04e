/*
 * Wraps a request so its SOAP answer can be read. Namespace and method are split from the
 * request's SOAPAction header, and the answer text, filtered XML, result node and JSON are each
 * worked out again from the request on every call. The constructor gives the parser the plain
 * answer text once, and methodNode later gives it the filtered text.
 */
#include "service/clients/ServiceResult.h"

#include "service/soap/SoapAnswer.h"

namespace tracker {

ServiceResult::ServiceResult(std::shared_ptr<ServiceRequest> request) : request_(std::move(request)) {
    xmlParse_.setDataSource(xmlString());
}

std::shared_ptr<ServiceResult> ServiceResult::requestResult(std::shared_ptr<ServiceRequest> request) {
    return std::shared_ptr<ServiceResult>(new ServiceResult(std::move(request)));
}

std::string ServiceResult::soapAction() const {
    return request_ ? request_->header("SOAPAction").value_or("") : "";
}

std::string ServiceResult::nameSpace() const {
    const std::string action = soapAction();
    // For the action "svc/ns/Get", the last slash is at 6, so the namespace is "svc/ns/" and
    // methodName is "Get". Without a slash, both are empty.
    const auto slash = action.rfind('/');
    return slash == std::string::npos ? "" : action.substr(0, slash + 1);
}

std::string ServiceResult::methodName() const {
    const std::string prefix = nameSpace();
    return prefix.empty() ? "" : soapAction().substr(prefix.size());
}

UserInfo ServiceResult::userInfo() const { return request_ ? request_->userInfo() : UserInfo{}; }

std::string ServiceResult::xmlnsAttr() const { return "xmlns=\"" + nameSpace() + "\""; }

std::string ServiceResult::xmlString() const {
    // A request that failed, has no response yet, or answered with any status other than 200
    // yields the empty text, which success() reads as no answer.
    if (!request_ || request_->error() || !request_->response() || request_->response()->status != 200) return "";
    return request_->responseString();
}

std::string ServiceResult::searchName() const { return SoapAnswer::searchName(methodName()); }

std::string ServiceResult::xpath() const { return SoapAnswer::xpath(searchName()); }

std::string ServiceResult::filterXml() const { return SoapAnswer::filterXml(xmlString(), xmlnsAttr()); }

std::shared_ptr<XmlNode> ServiceResult::methodNode() { return SoapAnswer::methodNode(xmlParse_, filterXml(), xpath()); }

std::optional<nlohmann::json> ServiceResult::json() { return SoapAnswer::json(methodNode()); }

}  // namespace tracker
