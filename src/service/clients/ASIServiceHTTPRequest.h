#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Http.h"
#include "service/ledger/LedgerWrite.h"
#include "service/soap/ASIServiceArgs.h"

namespace tracker {

template <typename Owner>
class Unanswered;

class ASIServiceResult;

// One SOAP-route call: a request of the HTTP client that carries its description and configures
// itself from it when it starts. Made per call and never reused.
//
// From success() until one of its callbacks has run the request keeps itself alive, so the
// callbacks (and what they hold) may run after the sending screen has gone. Exactly one callback
// runs per request, on the main loop: the completion whenever an HTTP answer arrived, whatever
// its status, the failure on a transport failure or a refused description. None runs after
// cancel(), nor when the transport ends with the request in flight: the request then lets go of
// its callbacks and itself.
class ASIServiceHTTPRequest : public std::enable_shared_from_this<ASIServiceHTTPRequest> {
public:
    // What the transfer gave; shared with the answer wrapper, which reads it when asked.
    struct Reply {
        std::optional<platform::net::Response> response;  // any status
        std::optional<platform::net::Error> error;         // a transport failure
        std::string defaultEncoding = "UTF-8";             // for an answer that names no charset
    };

    static std::shared_ptr<ASIServiceHTTPRequest> requestWithArgs(std::shared_ptr<ASIServiceArgs> args);
    // A request whose description's preset body is the parameterless envelope of the method.
    static std::shared_ptr<ASIServiceHTTPRequest> requestWithMethodName(std::string methodName);

    ASIServiceHTTPRequest(const ASIServiceHTTPRequest&) = delete;
    ASIServiceHTTPRequest& operator=(const ASIServiceHTTPRequest&) = delete;
    ~ASIServiceHTTPRequest();

    const std::shared_ptr<ASIServiceArgs>& ServiceArgs() const { return args_; }
    // Holds the new description and drops the answer wrapper made for the old one.
    void setServiceArgs(std::shared_ptr<ASIServiceArgs> args);
    // The answer wrapper, made on first read and then kept.
    std::shared_ptr<ASIServiceResult> ServiceResult();

    // Stores the callbacks and starts at once.
    void success(std::function<void()> completion, std::function<void()> failure);
    // Both apply the description first. A request starts once; later starts do nothing.
    void startAsynchronous();
    void startSynchronous();
    // Starts synchronously; the answer text, or the empty text and the error in `error`.
    std::string synchronousWithError(std::optional<platform::net::Error>& error);
    void cancel();

    long responseStatusCode() const { return reply_->response ? reply_->response->status : 0; }
    const std::optional<platform::net::Error>& error() const { return reply_->error; }
    std::shared_ptr<const Reply> reply() const { return reply_; }
    // The answer body as text, whatever the status: decoded by the charset the answer names,
    // else by the default encoding. Empty before an answer.
    static std::string responseString(const Reply& reply);

private:
    explicit ASIServiceHTTPRequest(std::shared_ptr<ASIServiceArgs> args);

    // Why the description cannot go out: there is none, or a parameter holds text that XML
    // cannot carry (its signature would cover a text the service never gets). Nothing is sent.
    std::optional<platform::net::Error> refusal() const;
    // The transport request configured from the description (initRequestParams).
    std::shared_ptr<platform::net::Request> initRequestParams();
    void finish(platform::net::Outcome outcome);
    // Lets go of the self-reference on a later turn of the loop, outside the transport's call.
    void releaseSelf();
    // The transport let go of the request's callbacks unanswered.
    void abandon();
    friend class Unanswered<ASIServiceHTTPRequest>;

    std::shared_ptr<ASIServiceArgs> args_;
    std::shared_ptr<ASIServiceResult> result_;
    std::shared_ptr<Reply> reply_ = std::make_shared<Reply>();
    std::shared_ptr<platform::net::Request> request_;
    std::shared_ptr<ASIServiceHTTPRequest> self_;
    std::function<void()> completion_;
    std::function<void()> failure_;
    // A write's place in the change it belongs to, from its start.
    std::optional<LedgerWrite> write_;
    bool started_ = false;
};

}  // namespace tracker
