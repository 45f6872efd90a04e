#pragma once

// A transport that answers every request with the same bytes, on the next turn of the loop. Its
// copy of the bytes is made before the request goes out (`prepare`, untimed), so the answer only
// hands them over, as a transport that has read them would.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/net/Http.h"

namespace bench {

class AnswerHttp : public platform::net::Http {
public:
    // `bytes` outlives the transport.
    explicit AnswerHttp(const std::string& bytes) : bytes_(bytes) {}

    void prepare() {
        if (!next_) next_ = std::make_shared<std::string>(bytes_);
    }
    void get(platform::net::GetRequest, std::function<void(platform::net::Response)> onSuccess,
             std::function<void(platform::net::Error)>) override {
        prepare();
        auto body = std::move(next_);
        platform::mainLoop().post([onSuccess, body] {
            platform::net::Response response;
            response.status = 200;
            response.contentType = "text/xml";
            response.body = std::move(*body);
            onSuccess(std::move(response));
        });
    }
    std::shared_ptr<platform::net::Request> newRequest(platform::net::RequestSpec) override { return nullptr; }
    platform::net::Outcome blockingGet(const std::string&, platform::Duration) override {
        return platform::net::Error{};
    }

private:
    const std::string& bytes_;
    std::shared_ptr<std::string> next_;
};

}  // namespace bench
