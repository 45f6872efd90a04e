/*
 * Routes named notifications to handlers through a shared registry whose entries are numbered in
 * the order they were added. observe() adds an entry and returns an Observation whose cancel
 * erases it. post() queues a task on the main loop that delivers to every matching entry. The
 * cancel and the queued task hold only a weak reference to the registry, so a cancel or delivery
 * that comes after the center is destroyed does nothing.
 */
#include "platform/core/NotificationCenter.h"

#include <map>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"

namespace platform {

struct NotificationCenter::Registry {
    struct Entry {
        std::string name;
        // Held through a shared pointer so a handler that ends its own observation keeps running:
        // delivery's copy keeps the function alive after its entry is erased.
        std::shared_ptr<Handler> handler;
    };
    std::map<unsigned long long, Entry> entries;  // by id, which is the order of observing
    unsigned long long nextId = 0;

    void deliver(const Notification& notification) {
        std::vector<std::pair<unsigned long long, std::shared_ptr<Handler>>> receivers;
        for (const auto& [id, entry] : entries) {
            if (entry.name == notification.name) receivers.emplace_back(id, entry.handler);
        }
        for (const auto& [id, handler] : receivers) {
            // A handler may end another's observation; that one must not run any more.
            if (entries.contains(id)) (*handler)(notification);
        }
    }
};

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Registry>()) {}

Observation NotificationCenter::observe(std::string name, Handler handler) {
    const auto id = registry_->nextId++;
    registry_->entries.emplace(id, Registry::Entry{std::move(name), std::make_shared<Handler>(std::move(handler))});
    return Observation([weak = std::weak_ptr<Registry>(registry_), id] {
        if (auto registry = weak.lock()) registry->entries.erase(id);
    });
}

void NotificationCenter::post(std::string name, std::map<std::string, std::string> userInfo) {
    mainLoop().post([weak = std::weak_ptr<Registry>(registry_),
                     notification = Notification{std::move(name), std::move(userInfo)}] {
        if (auto registry = weak.lock()) registry->deliver(notification);
    });
}

namespace {
constinit Seam<NotificationCenter> seam;
}

NotificationCenter& notificationCenter() {
    return seam.get([] { return std::make_shared<NotificationCenter>(); });
}

void installNotificationCenter(std::shared_ptr<NotificationCenter> center) { seam.install(std::move(center)); }

}  // namespace platform
