#pragma once

#include <memory>

#include "platform/core/Coordinate.h"
#include "platform/map/RouteSearchDelegate.h"

namespace platform::map {

// The map kit's route search. A search answers at once whether it was sent; its outcome comes
// later on the main loop to the delegate the search has then (held weakly), unless the search
// has gone. Made with std::make_shared.
class RouteSearch : public std::enable_shared_from_this<RouteSearch> {
public:
    std::shared_ptr<RouteSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RouteSearchDelegate> d) { delegate_ = std::move(d); }

    bool drivingSearch(Coordinate from, Coordinate to);

private:
    std::weak_ptr<RouteSearchDelegate> delegate_;
};

}  // namespace platform::map
