#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "standin/WireTypes.h"

namespace tracker::standin {

// Reads the HTTP/1.1 requests of one connection out of the bytes as they come, a request's head
// read once however its bytes are split. A head is at most 64 KiB and a body at most 8 MiB;
// bodies come with a Content-Length (a chunked one is refused).
class RequestReader {
public:
    enum class Progress { Partial, Complete, Refused };

    // Takes bytes the connection received; bytes beyond a complete request wait for the next.
    Progress add(std::string_view bytes);
    // Whether any byte of the request now read has come.
    bool started() const { return !buffer_.empty() || head_.has_value(); }
    // The room the bytes read and not yet taken hold.
    std::size_t held() const { return buffer_.capacity(); }
    // The head is read and the client waits for "100 Continue" before it sends the body; true
    // once per request.
    bool takeContinueWish();
    // Once Complete: the request, and whether the client wants the connection closed after it.
    // The reader then starts on the next request.
    ReceivedRequest take(bool& closeWanted);
    // Once Refused: the status that says why.
    int refusal() const { return refusal_; }

private:
    struct Head {
        ReceivedRequest request;
        std::size_t bodySize = 0;
        bool closeWanted = false;
        bool continueWished = false;
    };

    Progress readHead();
    Progress refuse(int status);

    std::string buffer_;
    std::optional<Head> head_;
    int refusal_ = 0;
};

}  // namespace tracker::standin
