#include "standin/StandinServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <functional>

#include "standin/ConnectionThreads.h"

namespace tracker::standin {

namespace {

ReceivedRequest received(const httplib::Request& request) {
    ReceivedRequest out;
    out.method = request.method;
    out.path = request.path;
    if (const auto mark = request.target.find('?'); mark != std::string::npos) out.query = request.target.substr(mark + 1);
    for (const auto& [name, value] : request.headers) {
        // The server adds the peer's address and port as headers of its own.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        out.headers.emplace_back(name, value);
    }
    out.body = request.body;
    return out;
}

// The first of this process's IPv4 sockets bound to `localPort` for which `chosen` holds, or -1.
// httplib keeps its sockets to itself, so they are found by their ports. A socket that is not
// connected has a peer port of 0.
int findSocket(int localPort, const std::function<bool(int fd, int peerPort)>& chosen) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        const std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != localPort) {
            continue;
        }
        const int peerPort = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 ? ntohs(peer.sin_port) : 0;
        if (chosen(fd, peerPort)) return fd;
    }
    return -1;
}

// Closes the server's end of the connection a request came on.
void dropConnection(const httplib::Request& request) {
    const int fd = findSocket(request.local_port, [&](int, int peerPort) { return peerPort == request.remote_port; });
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

// httplib listens with a queue of five connections; beyond them a burst of clients would have
// their connects dropped, and retried only a second later.
void lengthenListenQueue(int port) {
    const int fd = findSocket(port, [](int candidate, int) {
        int accepting = 0;
        socklen_t size = sizeof accepting;
        return getsockopt(candidate, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 && accepting;
    });
    if (fd >= 0) listen(fd, SOMAXCONN);
}

Reply notFound() {
    Reply reply;
    reply.status = 404;
    reply.contentType = "text/plain";
    reply.body = "not found";
    return reply;
}

}  // namespace

StandinServer::StandinServer(Recording recording)
    : recording_(recording), server_(std::make_unique<httplib::Server>()) {
    // One request per connection, so that stopping never waits for an idle client.
    server_->set_keep_alive_max_count(1);
    server_->new_task_queue = [] { return new ConnectionThreads; };
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const ReceivedRequest in = received(request);
        if (recording_ == Recording::On) {
            std::lock_guard lock(mutex_);
            received_.push_back(in);
        }
        const Reply reply = answer(in);
        if (reply.drop) {
            dropConnection(request);
            return;
        }
        if (reply.silent) {
            pause(std::chrono::milliseconds::max());
            response.status = 503;
            return;
        }
        if (!pause(reply.delay)) return;
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        if (reply.endless) {
            response.set_chunked_content_provider(reply.contentType, [this, reply](size_t, httplib::DataSink& sink) {
                return pause(reply.trickle) && sink.write(reply.body.data(), reply.body.size());
            });
            return;
        }
        if (!reply.trickle.count() && !reply.closeAfter) {
            if (reply.contentType.empty()) {
                response.body = reply.body;
            } else {
                response.set_content(reply.body, reply.contentType);
            }
            return;
        }
        const std::size_t piece = reply.trickle.count() ? reply.body.size() / 4 + 1 : reply.body.size();
        response.set_content_provider(
            reply.body.size(), reply.contentType,
            [this, reply, piece](size_t offset, size_t, httplib::DataSink& sink) {
                const std::size_t end = std::min(reply.closeAfter.value_or(reply.body.size()), reply.body.size());
                if (offset >= end) return false;  // closes the connection short of the announced length
                if (!pause(reply.trickle)) return false;
                const std::size_t count = std::min(piece, end - offset);
                return sink.write(reply.body.data() + offset, count);
            });
    };
    const std::string everything = ".*";
    server_->Get(everything, handler);
    server_->Post(everything, handler);
    server_->Put(everything, handler);
    server_->Patch(everything, handler);
    server_->Delete(everything, handler);
    server_->Options(everything, handler);
}

StandinServer::~StandinServer() { stop(); }

bool StandinServer::start() {
    if (thread_.joinable()) return true;
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    server_->set_read_timeout(idleTimeout_);
    const auto idleSeconds = std::chrono::ceil<std::chrono::seconds>(idleTimeout_);
    server_->set_keep_alive_timeout(std::max<std::time_t>(1, idleSeconds.count()));
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    lengthenListenQueue(port_);
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // The socket already listens; waiting for the accept loop keeps a quick stop() from being lost.
    // A loop that ends at once, or never starts, is a failed start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (listenEnded_ || std::chrono::steady_clock::now() >= deadline) {
            endListening();
            port_ = 0;
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

void StandinServer::endListening() {
    // httplib's stop() only takes effect once the loop runs, and must not be repeated.
    while (!listenEnded_) {
        if (server_->is_running()) {
            server_->stop();
            break;
        }
        std::this_thread::yield();
    }
    thread_.join();
}

void StandinServer::keepConnectionsOpen() { server_->set_keep_alive_max_count(100); }

void StandinServer::setIdleTimeout(std::chrono::milliseconds timeout) { idleTimeout_ = timeout; }

void StandinServer::onStop(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    stopActions_.push_back(std::move(action));
}

void StandinServer::stop() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        actions = stopActions_;
    }
    for (const auto& action : actions) action();
    stopping_.notify_all();
    if (!thread_.joinable()) return;
    endListening();
}

std::string StandinServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void StandinServer::route(std::string pathPrefix, Handler handler) {
    std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const auto& route) { return route.first == pathPrefix; });
    routes_.emplace_back(std::move(pathPrefix), std::move(handler));
}

void StandinServer::route(std::string pathPrefix, Reply reply) {
    route(std::move(pathPrefix), [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

Reply StandinServer::answer(const ReceivedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        std::size_t best = 0;
        for (const auto& [prefix, candidate] : routes_) {
            if (request.path.starts_with(prefix) && (!handler || prefix.size() > best)) {
                handler = candidate;
                best = prefix.size();
            }
        }
    }
    return handler ? handler(request) : notFound();
}

bool StandinServer::pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    if (d == std::chrono::milliseconds::max()) {
        stopping_.wait(lock, [this] { return stopped_; });
    } else if (d.count() > 0) {
        stopping_.wait_for(lock, d, [this] { return stopped_; });
    }
    return !stopped_;
}

std::vector<ReceivedRequest> StandinServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t StandinServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

}  // namespace tracker::standin
