/*
 * Reads a queued SOAP request's answer. The namespace and method come from its SOAPAction header.
 * The body of a status-200 response is cleared of that namespace's xmlns attribute, and the text
 * of the element named after the method plus "Result" is parsed as JSON.
 */
#include "service/ServiceResult.h"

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
    const auto slash = action.rfind('/');
    // The namespace runs up to and including the last "/": the action "urn:a/GetTrack" gives
    // "urn:a/" and the method "GetTrack"; with no slash, both are empty.
    return slash == std::string::npos ? "" : action.substr(0, slash + 1);
}

std::string ServiceResult::methodName() const {
    const std::string prefix = nameSpace();
    return prefix.empty() ? "" : soapAction().substr(prefix.size());
}

UserInfo ServiceResult::userInfo() const { return request_ ? request_->userInfo() : UserInfo{}; }

std::string ServiceResult::xmlnsAttr() const { return "xmlns=\"" + nameSpace() + "\""; }

std::string ServiceResult::xmlString() const {
    if (!request_ || request_->error() || !request_->response() || request_->response()->status != 200) return "";
    return request_->responseString();
}

std::string ServiceResult::searchName() const {
    const std::string method = methodName();
    return method.empty() ? "" : method + "Result";
}

std::string ServiceResult::xpath() const {
    const std::string name = searchName();
    return name.empty() ? "" : "//" + name;
}

std::string ServiceResult::filterXml() const {
    std::string text = xmlString();
    const std::string attribute = xmlnsAttr();
    // Erasing in place and searching again from the same position also catches a match that the
    // erase joins together.
    for (auto at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at)) {
        text.erase(at, attribute.size());
    }
    return text;
}

std::shared_ptr<XmlNode> ServiceResult::methodNode() {
    const std::string filtered = filterXml();
    // An empty body gives no node and leaves the parser on the body set at construction.
    if (filtered.empty()) return nullptr;
    xmlParse_.setDataSource(filtered);
    return xmlParse_.soapXmlSelectSingleNode(xpath());
}

std::optional<nlohmann::json> ServiceResult::json() {
    const auto node = methodNode();
    if (!node || node->InnerText().empty()) return std::nullopt;
    // Malformed text comes back discarded instead of throwing, and gives no value.
    auto value = nlohmann::json::parse(node->InnerText(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace tracker
