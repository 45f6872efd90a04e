/*
 * Reads a SOAP answer from the Reply it shares with its request. success() tests the error and the
 * status, xmlString() decodes the body only on success, and filterXml() strips the namespace
 * attribute. methodNode() and json() pass the filtered text and the method's XPath to SoapAnswer.
 * Because the wrapper holds the Reply itself, the answer stays readable after the request is gone.
 */
#include "service/clients/ASIServiceResult.h"

#include "service/soap/SoapAnswer.h"

namespace tracker {

std::shared_ptr<ASIServiceResult> ASIServiceResult::instanceWithRequest(const ASIServiceHTTPRequest* request,
                                                                       std::shared_ptr<ASIServiceArgs> args) {
    return std::shared_ptr<ASIServiceResult>(new ASIServiceResult(request, std::move(args)));
}

ASIServiceResult::ASIServiceResult(const ASIServiceHTTPRequest* request, std::shared_ptr<ASIServiceArgs> args)
    : request_(request ? request->weak_from_this() : std::weak_ptr<const ASIServiceHTTPRequest>()),
      reply_(request ? request->reply() : nullptr),
      args_(std::move(args)) {
    // The parser gets the text as it stands now, possibly empty; methodNode() later supplies the
    // current filtered text again.
    xmlParse_.setDataSource(xmlString());
}

bool ASIServiceResult::success() const {
    // With no request there is no reply, so this counts as success and xmlString() is empty.
    if (!reply_) return true;
    return !reply_->error && reply_->response && reply_->response->status == 200;
}

std::string ASIServiceResult::xmlString() const {
    if (!reply_ || !success()) return {};
    return ASIServiceHTTPRequest::responseString(*reply_);
}

std::string ASIServiceResult::xmlnsAttr() const {
    if (!args_) return {};
    const std::string nameSpace = args_->effectiveNameSpace();
    if (nameSpace.empty()) return {};
    // For example, namespace urn:svc gives xmlns="urn:svc".
    return "xmlns=\"" + nameSpace + "\"";
}

std::string ASIServiceResult::filterXml() const { return SoapAnswer::filterXml(xmlString(), xmlnsAttr()); }

std::string ASIServiceResult::searchName() const {
    return SoapAnswer::searchName(args_ ? args_->methodName().value_or("") : "");
}

std::string ASIServiceResult::xpath() const { return SoapAnswer::xpath(searchName()); }

std::shared_ptr<XmlNode> ASIServiceResult::methodNode() {
    return SoapAnswer::methodNode(xmlParse_, filterXml(), xpath());
}

std::optional<nlohmann::json> ASIServiceResult::json() { return SoapAnswer::json(methodNode()); }

}  // namespace tracker
