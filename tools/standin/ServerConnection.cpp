#include "standin/ServerConnection.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>

namespace tracker::standin {

namespace {

using namespace std::chrono_literals;

// How long a connection that has sent its last answer reads on what its client still sends.
constexpr auto kDrainTime = 1s;
// An interim answer, which every HTTP/1.1 client reads past, asked or not.
constexpr std::string_view kProbe = "HTTP/1.1 102 Processing\r\n\r\n";
// How often a client that ended its sending is asked again while its answer waits.
constexpr auto kProbeGap = 1s;

const char* reasonOf(int status) {
    switch (status) {
        case 100: return "Continue";
        case 102: return "Processing";
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Content Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

bool bodyless(int status) { return status < 200 || status == 204 || status == 304; }

std::string chunkOf(const std::string& body) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return size + body + "\r\n";
}

}  // namespace

ServerConnection::ServerConnection(asio::ip::tcp::socket socket, const ConnectionRules& rules)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      writeTimer_(socket_.get_executor()),
      probeTimer_(socket_.get_executor()),
      rules_(rules) {}

template <typename Step>
void ServerConnection::shielded(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        if (phase_ == Phase::Closed) return;
        // Nothing of the answer has gone yet: its client hears that the service could not make it.
        if (phase_ == Phase::Answering) {
            try {
                refuse(503);
                return;
            } catch (const std::exception&) {
                // Not even the refusal could be made: closing is all that is left.
            }
        }
        close();
    }
}

void ServerConnection::start() {
    shielded([this] {
        awaitRequest();
        read();
    });
}

void ServerConnection::close() {
    if (phase_ == Phase::Closed) return;
    auto self = shared_from_this();
    phase_ = Phase::Closed;
    std::error_code ignored;
    socket_.close(ignored);
    timer_.cancel();
    writeTimer_.cancel();
    probeTimer_.cancel();
    dropBody();
    hold(0);
    rules_.closed(this);
}

void ServerConnection::cutOff() {
    // A reset rather than an orderly end: the bytes the client has not taken go at once.
    std::error_code ignored;
    socket_.set_option(asio::socket_base::linger(true, 0), ignored);
    close();
}

void ServerConnection::finish() {
    std::error_code ignored;
    socket_.shutdown(asio::socket_base::shutdown_send, ignored);
    hold(0);
    phase_ = Phase::Finishing;
    after(kDrainTime, [this] { close(); });
    read();
    // Served, it takes no place among the connections served; its waits keep it until it closes.
    rules_.closed(this);
}

bool ServerConnection::hold(std::size_t bytes) {
    if (bytes > held_ && !rules_.budget->take(bytes - held_)) return false;
    if (bytes < held_) rules_.budget->giveBack(held_ - bytes);
    held_ = bytes;
    return true;
}

void ServerConnection::read() {
    // A whole request waiting to be served is read no further: a client cannot pile them up.
    if (reading_ || phase_ == Phase::Gone || phase_ == Phase::Closed) return;
    if (phase_ != Phase::Finishing && (clientDone_ || progress_ != RequestReader::Progress::Partial)) return;
    reading_ = true;
    socket_.async_read_some(asio::buffer(incoming_), [self = shared_from_this()](std::error_code error, std::size_t size) {
        self->shielded([&] { self->received(error, size); });
    });
}

void ServerConnection::received(std::error_code error, std::size_t size) {
    reading_ = false;
    if (phase_ == Phase::Gone || phase_ == Phase::Closed) return;
    if (phase_ == Phase::Finishing) {
        // What comes now is dropped; the client's end, or its failure, closes the connection.
        if (error) {
            close();
        } else {
            read();
        }
        return;
    }
    if (error == asio::error::eof && (phase_ == Phase::Answering || phase_ == Phase::Replying)) {
        // The client has sent all it will and waits for its answer, or has gone.
        clientDone_ = true;
        closeWhenAnswered_ = true;
        if (phase_ == Phase::Answering) watchClient();
        return;
    }
    if (error) {
        broken();
        return;
    }
    progress_ = reader_.add({incoming_.data(), size});
    if (!hold(reader_.held() + answerBytes_)) {
        if (phase_ == Phase::Reading) {
            refuse(503);
        } else {
            close();
        }
        return;
    }
    advance();
    read();
}

void ServerConnection::advance() {
    if (phase_ != Phase::Reading) return;
    switch (progress_) {
        case RequestReader::Progress::Complete:
            serve();
            return;
        case RequestReader::Progress::Refused:
            refuse(reader_.refusal());
            return;
        case RequestReader::Progress::Partial:
            if (reader_.takeContinueWish()) write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
    }
}

void ServerConnection::awaitRequest() {
    after(std::max(rules_.requestTimeout, std::chrono::milliseconds(1)), [this] { close(); });
}

void ServerConnection::serve() {
    bool closeWanted = false;
    ReceivedRequest request = reader_.take(closeWanted);
    progress_ = reader_.add({});
    ++served_;
    closeWhenAnswered_ = closeWanted || served_ >= rules_.requestsPerConnection;
    headOnly_ = request.method == "HEAD";
    phase_ = Phase::Answering;
    ++timerUse_;  // the request has come in time
    timer_.cancel();
    proceed(rules_.answer(request));
}

void ServerConnection::proceed(Reply reply) {
    // Once the call is handled, an answer its client has gone from waits for no one.
    if (phase_ == Phase::Gone && !reply.then) {
        close();
        return;
    }
    if (reply.delay.count() > 0) {
        const auto wait = std::exchange(reply.delay, std::chrono::milliseconds(0));
        after(wait, [this, reply = std::move(reply)]() mutable { proceed(std::move(reply)); });
        return;
    }
    if (reply.gate) {
        const auto gate = std::exchange(reply.gate, nullptr);
        gate([resume = resumer(), reply = std::move(reply)]() mutable { resume(std::move(reply)); });
        return;
    }
    if (reply.then) {
        const auto then = std::exchange(reply.then, nullptr);
        proceed(then());
        return;
    }
    if (reply.drop) {
        close();
        return;
    }
    // A silent answer never comes: the connection waits for the server to stop or its client to
    // break it off.
    if (reply.silent) return;
    if (reply.make) {
        makeBody(std::move(reply));
        return;
    }
    if (!hold(reader_.held() + reply.body.size())) {
        refuse(503);
        return;
    }
    answerBytes_ = reply.body.size();
    send(std::move(reply));
}

std::function<void(Reply)> ServerConnection::resumer() {
    return [post = rules_.post, connection = weak_from_this()](Reply reply) {
        post([connection, reply = std::move(reply)]() mutable {
            const auto self = connection.lock();
            if (self && self->phase_ != Phase::Closed) self->shielded([&] { self->proceed(std::move(reply)); });
        });
    };
}

void ServerConnection::makeBody(Reply reply) {
    // Refused before it is made, a costly answer costs nothing.
    if (!hold(reader_.held() + reply.bodyBound)) {
        refuse(503);
        return;
    }
    answerBytes_ = reply.bodyBound;
    auto make = std::exchange(reply.make, nullptr);
    bodyWanted_ = std::make_shared<std::atomic<bool>>(true);
    rules_.offLoop([resume = resumer(), wanted = bodyWanted_, make = std::move(make), reply = std::move(reply)]() mutable {
        // Bodies are made one after another: one no one waits for any more would only delay the rest.
        if (*wanted) {
            try {
                make(reply.body);
            } catch (const std::exception&) {
                // Thrown again on the loop, which answers a failure while serving.
                reply.then = [failure = std::current_exception()]() -> Reply { std::rethrow_exception(failure); };
            }
        }
        resume(std::move(reply));
    });
}

void ServerConnection::dropBody() {
    if (bodyWanted_) *bodyWanted_ = false;
}

void ServerConnection::watchClient() {
    // Asked first, so that a reset the probe draws at once is not missed.
    socket_.async_wait(asio::socket_base::wait_error, [self = shared_from_this()](std::error_code error) {
        if (!error) self->shielded([&] { self->broken(); });
    });
    probe();
}

void ServerConnection::probe() {
    if (phase_ != Phase::Answering) return;
    write(std::string(kProbe));
    probeTimer_.expires_after(kProbeGap);
    probeTimer_.async_wait([self = shared_from_this()](std::error_code error) {
        if (!error) self->shielded([&] { self->probe(); });
    });
}

void ServerConnection::broken() {
    switch (phase_) {
        case Phase::Answering:
            // Nothing of the answer has gone: the call may still be waiting to be handled.
            clientGone();
            return;
        case Phase::Gone:
        case Phase::Closed:
            return;
        case Phase::Reading:
        case Phase::Replying:
        case Phase::Finishing:
            close();
            return;
    }
}

void ServerConnection::clientGone() {
    phase_ = Phase::Gone;
    std::error_code ignored;
    socket_.close(ignored);
    ++writeTimerUse_;
    writeTimer_.cancel();
    probeTimer_.cancel();
    dropBody();
    hold(0);
    rules_.left(this);
}

void ServerConnection::refuse(int status) {
    Reply refusal;
    refusal.status = status;
    refusal.contentType = "text/plain";
    refusal.body = reasonOf(status);
    closeWhenAnswered_ = true;
    progress_ = RequestReader::Progress::Refused;
    send(std::move(refusal));
}

void ServerConnection::send(Reply reply) {
    phase_ = Phase::Replying;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    if (!reply.contentType.empty()) head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.endless) {
        head += "Transfer-Encoding: chunked\r\n";
    } else if (!bodyless(reply.status)) {
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    head += closeWhenAnswered_ ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";

    if (headOnly_ || bodyless(reply.status)) {
        write(std::move(head), [this] { answered(); });
        return;
    }
    if (reply.endless) {
        auto chunk = std::make_shared<const std::string>(chunkOf(reply.body));
        write(std::move(head), [this, chunk, gap = reply.trickle] { sendEndlessly(chunk, gap); });
        return;
    }
    const std::size_t end = std::min(reply.closeAfter.value_or(reply.body.size()), reply.body.size());
    if (reply.trickle.count() == 0 && end == reply.body.size()) {
        write(std::move(head));
        write(std::move(reply.body), [this] { answered(); });
        return;
    }
    const std::size_t piece = reply.trickle.count() ? reply.body.size() / 4 + 1 : reply.body.size();
    auto shared = std::make_shared<const Reply>(std::move(reply));
    write(std::move(head), [this, shared, end, piece] { sendPieces(shared, 0, end, piece); });
}

void ServerConnection::sendPieces(std::shared_ptr<const Reply> reply, std::size_t offset, std::size_t end,
                                  std::size_t piece) {
    if (offset >= end) {
        // Short of the announced length the connection closes.
        if (end < reply->body.size()) {
            close();
        } else {
            answered();
        }
        return;
    }
    after(reply->trickle, [this, reply, offset, end, piece] {
        const std::size_t count = std::min(piece, end - offset);
        write(reply->body.substr(offset, count), [this, reply, offset, end, piece, count] {
            sendPieces(reply, offset + count, end, piece);
        });
    });
}

void ServerConnection::sendEndlessly(std::shared_ptr<const std::string> chunk, std::chrono::milliseconds gap) {
    after(gap, [this, chunk, gap] { write(*chunk, [this, chunk, gap] { sendEndlessly(chunk, gap); }); });
}

void ServerConnection::answered() {
    phase_ = Phase::Reading;
    answerBytes_ = 0;
    hold(reader_.held());
    if (closeWhenAnswered_) {
        finish();
        return;
    }
    awaitRequest();
    advance();
    read();
}

void ServerConnection::after(std::chrono::milliseconds wait, std::function<void()> then) {
    const unsigned use = ++timerUse_;
    if (wait.count() <= 0) {
        then();
        return;
    }
    timer_.expires_after(wait);
    timer_.async_wait([self = shared_from_this(), use, then = std::move(then)](std::error_code) {
        if (self->phase_ != Phase::Closed && use == self->timerUse_) self->shielded(then);
    });
}

void ServerConnection::write(std::string bytes, std::function<void()> then) {
    if (phase_ == Phase::Gone || phase_ == Phase::Closed) return;
    outbox_.emplace_back(std::move(bytes), std::move(then));
    if (!writing_) writeFirst();
}

void ServerConnection::writeFirst() {
    writing_ = true;
    // Each step the client takes gives the rest of the answer its time again.
    const unsigned use = ++writeTimerUse_;
    writeTimer_.expires_after(rules_.writeTimeout);
    writeTimer_.async_wait([self = shared_from_this(), use](std::error_code) {
        if (self->phase_ != Phase::Closed && use == self->writeTimerUse_) self->cutOff();
    });
    const std::string& bytes = outbox_.front().first;
    socket_.async_write_some(asio::buffer(bytes.data() + written_, bytes.size() - written_),
                             [self = shared_from_this()](std::error_code error, std::size_t size) {
                                 self->shielded([&] { self->wrote(error, size); });
                             });
}

void ServerConnection::wrote(std::error_code error, std::size_t size) {
    writing_ = false;
    if (phase_ == Phase::Gone || phase_ == Phase::Closed) return;
    if (error) {
        broken();
        return;
    }
    written_ += size;
    if (written_ < outbox_.front().first.size()) {
        writeFirst();
        return;
    }
    written_ = 0;
    auto then = std::move(outbox_.front().second);
    outbox_.pop_front();
    if (outbox_.empty()) {
        ++writeTimerUse_;
        writeTimer_.cancel();
    } else {
        writeFirst();
    }
    if (then) then();
}

}  // namespace tracker::standin
