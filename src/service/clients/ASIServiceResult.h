#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/soap/ASIServiceArgs.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/soap/XmlNode.h"
#include "service/soap/XmlParseHelper.h"

namespace tracker {

// The answer of a SOAP-route call as the sending screen reads it: whether it succeeded, its
// text with the service namespace filtered out, and the parser over it. Everything is computed
// from the request's answer when asked for.
class ASIServiceResult {
public:
    // `request` may be null: a wrapper without a request. The parser starts over `xmlString`.
    static std::shared_ptr<ASIServiceResult> instanceWithRequest(const ASIServiceHTTPRequest* request,
                                                                std::shared_ptr<ASIServiceArgs> args);

    // The request whose answer this is: none without one, or once it has gone (it holds this
    // wrapper, so the wrapper holds it weakly; the answer itself stays readable here).
    std::shared_ptr<const ASIServiceHTTPRequest> request() const { return request_.lock(); }
    const std::shared_ptr<ASIServiceArgs>& args() const { return args_; }

    // No transport error and status 200 (yes without a request).
    bool success() const;
    // The answer text on success, else the empty text.
    std::string xmlString() const;
    // `xmlns="<namespace>"`, or the empty text without a namespace.
    std::string xmlnsAttr() const;
    // `xmlString` without any occurrence of `xmlnsAttr`, so that plain-name queries match the
    // method's elements.
    std::string filterXml() const;
    std::string searchName() const;
    std::string xpath() const;
    // Gives the parser the filtered text and copies the method's result element, if any.
    std::shared_ptr<XmlNode> methodNode();
    // The method's result text read as JSON; none without a result element, with an empty
    // text, or when the text is no JSON.
    std::optional<nlohmann::json> json();
    XmlParseHelper& xmlParse() { return xmlParse_; }

private:
    ASIServiceResult(const ASIServiceHTTPRequest* request, std::shared_ptr<ASIServiceArgs> args);

    std::weak_ptr<const ASIServiceHTTPRequest> request_;
    std::shared_ptr<const ASIServiceHTTPRequest::Reply> reply_;  // none without a request
    std::shared_ptr<ASIServiceArgs> args_;
    XmlParseHelper xmlParse_;
};

}  // namespace tracker
