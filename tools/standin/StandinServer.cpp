#include "standin/StandinServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include "standin/ServerConnection.h"
#include "standin/SteadyLoop.h"

namespace tracker::standin {

namespace {

Reply notFound() {
    Reply reply;
    reply.status = 404;
    reply.contentType = "text/plain";
    reply.body = "not found";
    return reply;
}

// How many connections the limit of open files leaves room for, besides the program's own files.
std::size_t descriptorRoom() {
    constexpr rlim_t kOwnFiles = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return limit.rlim_cur > kOwnFiles ? static_cast<std::size_t>(limit.rlim_cur - kOwnFiles) : 1;
}

// Hands tasks to the loop from any thread, until it is shut.
class LoopDoor {
public:
    explicit LoopDoor(asio::io_context& io) : io_(&io) {}

    void post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        if (io_) asio::post(*io_, std::move(task));
    }
    void shut() {
        std::lock_guard lock(mutex_);
        io_ = nullptr;
    }

private:
    std::mutex mutex_;
    asio::io_context* io_;
};

}  // namespace

// The loop thread's side of a running server. Members go in reverse: the connections, then what
// they use.
struct StandinServer::Loop {
    explicit Loop(std::size_t byteBudget) : budget(byteBudget) {}

    ConnectionRules rules;
    ByteBudget budget;
    std::size_t cap = 0;
    asio::io_context io;
    std::shared_ptr<LoopDoor> door = std::make_shared<LoopDoor>(io);
    asio::ip::tcp::acceptor acceptor{io};
    asio::steady_timer retry{io};
    // Makes the costly bodies, one after another, on a thread started when the first is wanted.
    std::optional<asio::thread_pool> maker;
    std::unordered_map<const ServerConnection*, std::shared_ptr<ServerConnection>> open;
    // Connections whose client has gone while their call is being handled.
    std::unordered_map<const ServerConnection*, std::shared_ptr<ServerConnection>> leaving;

    void accept() {
        acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (error == asio::error::operation_aborted) return;
            if (error == asio::error::connection_aborted) {
                accept();
            } else if (error) {
                // Out of files or memory for now: the connection waits in the queue meanwhile.
                retry.expires_after(std::chrono::milliseconds(100));
                retry.async_wait([this](std::error_code cancelled) {
                    if (!cancelled) accept();
                });
            } else {
                if (open.size() >= cap) {
                    refuse(std::move(socket));
                } else {
                    serve(std::move(socket));
                }
                accept();
            }
        });
    }

    // Hands `task` to the maker, starting it the first time.
    void offLoop(std::function<void()> task) {
        if (!maker) maker.emplace(1);
        asio::post(*maker, std::move(task));
    }

    // Ends what the maker has not begun, and waits for what it has.
    void stopMaking() {
        if (!maker) return;
        maker->stop();
        maker->join();
    }

    // A failure that escaped the loop may have taken the pending accept with it: a new one replaces
    // whatever is pending.
    void acceptAgain() {
        std::error_code ignored;
        acceptor.cancel(ignored);
        retry.cancel();
        accept();
    }

    void serve(asio::ip::tcp::socket socket) {
        try {
            auto connection = std::make_shared<ServerConnection>(std::move(socket), rules);
            open.emplace(connection.get(), connection);
            connection->start();
        } catch (const std::exception&) {
            // No memory for the connection: its client hears so, and the others are served on.
            if (socket.is_open()) refuse(std::move(socket));
        }
    }

    static void refuse(asio::ip::tcp::socket socket) {
        constexpr std::string_view kBusy =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
            "Connection: close\r\n\r\nbusy\n";
        std::error_code ignored;
        socket.non_blocking(true, ignored);
        socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ignored);
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
};

StandinServer::StandinServer(Recording recording) : recording_(recording) {}

StandinServer::~StandinServer() { stop(); }

bool StandinServer::start() {
    if (thread_.joinable()) return true;
    std::unique_ptr<Loop> loop;
    // Asio tells a loop it cannot make (no file left for its descriptors) by throwing.
    try {
        loop = std::make_unique<Loop>(byteBudget_);
    } catch (const std::exception&) {
        return false;
    }
    loop->cap = std::min(connectionCap_, descriptorRoom());
    loop->rules.requestTimeout = requestTimeout_;
    loop->rules.writeTimeout = writeTimeout_;
    loop->rules.budget = &loop->budget;
    loop->rules.requestsPerConnection = requestsPerConnection_;
    loop->rules.answer = [this](const ReceivedRequest& request) { return answer(request); };
    loop->rules.post = [door = loop->door](std::function<void()> task) { door->post(std::move(task)); };
    loop->rules.offLoop = [loop = loop.get()](std::function<void()> task) { loop->offLoop(std::move(task)); };
    loop->rules.closed = [loop = loop.get()](const ServerConnection* connection) {
        loop->open.erase(connection);
        loop->leaving.erase(connection);
    };
    loop->rules.left = [loop = loop.get()](const ServerConnection* connection) {
        if (auto entry = loop->open.extract(connection)) loop->leaving.insert(std::move(entry));
    };

    std::error_code error;
    loop->acceptor.open(asio::ip::tcp::v4(), error);
    if (!error) loop->acceptor.bind({asio::ip::address_v4::loopback(), 0}, error);
    if (!error) loop->acceptor.listen(asio::socket_base::max_listen_connections, error);
    const auto local = error ? asio::ip::tcp::endpoint() : loop->acceptor.local_endpoint(error);
    if (error) return false;
    loop->accept();
    // The only thread the server starts; std::thread tells a failure to start it by throwing.
    try {
        thread_ = std::thread([loop = loop.get()] { runSteadily([loop] { loop->io.run(); }, [loop] { loop->acceptAgain(); }); });
    } catch (const std::system_error&) {
        return false;
    }
    loop_ = std::move(loop);
    port_ = local.port();
    return true;
}

void StandinServer::keepConnectionsOpen() { requestsPerConnection_ = 100; }

void StandinServer::setRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }

void StandinServer::setWriteTimeout(std::chrono::milliseconds timeout) { writeTimeout_ = timeout; }

void StandinServer::setConnectionCap(std::size_t cap) { connectionCap_ = cap; }

void StandinServer::setByteBudget(std::size_t bytes) { byteBudget_ = bytes; }

void StandinServer::onStop(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    stopActions_.push_back(std::move(action));
}

void StandinServer::stop() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(mutex_);
        actions = stopActions_;
    }
    for (const auto& action : actions) action();
    if (!thread_.joinable()) return;
    loop_->door->shut();
    loop_->io.stop();
    thread_.join();
    while (!loop_->open.empty()) loop_->open.begin()->second->close();
    while (!loop_->leaving.empty()) loop_->leaving.begin()->second->close();
    loop_->stopMaking();
    // What still waits on the loop goes with it.
    loop_.reset();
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
        if (recording_ == Recording::On) received_.push_back(request);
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

std::vector<ReceivedRequest> StandinServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t StandinServer::connectionsKept() const {
    std::promise<std::size_t> kept;
    loop_->door->post([&kept, loop = loop_.get()] { kept.set_value(loop->open.size() + loop->leaving.size()); });
    return kept.get_future().get();
}

std::size_t StandinServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

}  // namespace tracker::standin
