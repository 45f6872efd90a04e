#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Observation.h"

namespace tracker {

// The watchers of one thing, each told in the order it came until its observation goes. A watcher
// holds what it draws on weakly (or is a member of it): the list must not keep a screen alive.
// Main loop only.
template <class... Args>
class Watchers {
public:
    using Watch = std::function<void(Args...)>;

    Watchers() = default;
    // A copy would tell the watchers of the original.
    Watchers(const Watchers&) = delete;
    Watchers& operator=(const Watchers&) = delete;

    [[nodiscard]] platform::Observation add(Watch watch) {
        auto entry = std::make_shared<Entry>(std::move(watch));
        list_->push_back(entry);
        return platform::Observation([list = std::weak_ptr<List>(list_), weakEntry = std::weak_ptr<Entry>(entry)] {
            auto gone = weakEntry.lock();
            if (!gone) return;
            gone->active = false;
            if (auto living = list.lock()) std::erase(*living, gone);
        });
    }

    void tell(const Args&... args) const {
        if (list_->empty()) return;
        // A watcher may add or end watches, its own included.
        const List present = *list_;
        for (const auto& entry : present) {
            if (entry->active) entry->watch(args...);
        }
    }

private:
    struct Entry {
        explicit Entry(Watch w) : watch(std::move(w)) {}
        Watch watch;
        bool active = true;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace tracker
