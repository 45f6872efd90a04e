/*
 * Keeps each driving-route search with its completion so a test can fire them one by one.
 */
#include "support/ScriptedRoutePlanner.h"

#include <gtest/gtest.h>

namespace support {

bool ScriptedRoutePlanner::planDrivingRoute(platform::Coordinate from, platform::Coordinate to, Completion done) {
    // A refused search is not recorded.
    if (refuses) return false;
    searches_.push_back({from, to, std::move(done)});
    return true;
}

void ScriptedRoutePlanner::answer(std::size_t index, const platform::map::DrivingRouteResult& result, int errorCode) {
    ASSERT_LT(index, searches_.size());
    // Clearing the slot after the move makes a second answer for this index fail the test instead
    // of calling the completion twice.
    auto done = std::move(searches_[index].done);
    ASSERT_TRUE(done) << "search " << index << " was answered already";
    searches_[index].done = nullptr;
    done(result, errorCode);
}

}  // namespace support
