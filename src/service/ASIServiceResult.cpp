/*
 * Reads a SOAP call's answer from an HTTP reply. The body of a status-200 reply without error is
 * stripped of the call's namespace attribute. The element named after the method plus "Result" is
 * then picked by XPath, and its text is parsed as JSON. The parser gets the raw body at
 * construction, and each call to methodNode replaces it with the filtered body.
 */
#include "service/ASIServiceResult.h"

namespace tracker {

std::shared_ptr<ASIServiceResult> ASIServiceResult::instanceWithRequest(const ASIServiceHTTPRequest* request,
                                                                       std::shared_ptr<ASIServiceArgs> args) {
    return std::shared_ptr<ASIServiceResult>(
        new ASIServiceResult(request ? request->reply() : nullptr, std::move(args)));
}

ASIServiceResult::ASIServiceResult(std::shared_ptr<const ASIServiceHTTPRequest::Reply> reply,
                                   std::shared_ptr<ASIServiceArgs> args)
    : reply_(std::move(reply)), args_(std::move(args)) {
    xmlParse_.setDataSource(xmlString());
}

bool ASIServiceResult::success() const {
    if (!reply_) return true;
    return !reply_->error && reply_->response && reply_->response->status == 200;
}

std::string ASIServiceResult::xmlString() const {
    // A failed reply yields empty text, which methodNode treats as no node.
    if (!reply_ || !success()) return {};
    return ASIServiceHTTPRequest::responseString(*reply_);
}

std::string ASIServiceResult::xmlnsAttr() const {
    if (!args_) return {};
    const std::string nameSpace = args_->effectiveNameSpace();
    if (nameSpace.empty()) return {};
    return "xmlns=\"" + nameSpace + "\"";
}

std::string ASIServiceResult::filterXml() const {
    std::string text = xmlString();
    const std::string attribute = xmlnsAttr();
    // With no body or no namespace, nothing is removed.
    if (text.empty() || attribute.empty()) return text;
    std::string filtered;
    filtered.reserve(text.size());
    std::size_t from = 0;
    // Copies the pieces between matches and skips each match; each search starts past the last
    // match.
    for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, from)) {
        filtered.append(text, from, at - from);
        from = at + attribute.size();
    }
    filtered.append(text, from);
    return filtered;
}

std::string ASIServiceResult::searchName() const {
    const std::string method = args_ ? args_->methodName().value_or("") : "";
    // A method "GetTrack" gives "GetTrackResult" and the XPath "//GetTrackResult"; with no method,
    // both are empty.
    return method.empty() ? "" : method + "Result";
}

std::string ASIServiceResult::xpath() const {
    const std::string name = searchName();
    return name.empty() ? "" : "//" + name;
}

std::shared_ptr<XmlNode> ASIServiceResult::methodNode() {
    const std::string filtered = filterXml();
    if (filtered.empty()) return nullptr;
    xmlParse_.setDataSource(filtered);
    return xmlParse_.soapXmlSelectSingleNode(xpath());
}

std::optional<nlohmann::json> ASIServiceResult::json() {
    const auto node = methodNode();
    if (!node || node->InnerText().empty()) return std::nullopt;
    // Malformed text comes back discarded instead of throwing, and gives no value.
    auto value = nlohmann::json::parse(node->InnerText(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace tracker
