/*
 * Checks how RouteSearch hands driving-route results to its delegate, using a fixture that
 * installs a main loop driven by a ManualClock and a ScriptedRoutePlanner that the test answers by
 * index. Results are held until the loop runs. They are then told in the order the planner
 * answered, to whichever delegate is set at that moment. They are dropped when there is no
 * delegate or the search object is gone. Both recording delegates write into one shared log, so a
 * single vector comparison checks who was told what, and in what order. The last test swaps in
 * StraightRoutePlanner and checks the heading and endpoints of its two-step routes.
 */
#include "platform/map/RouteSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/map/StraightRoutePlanner.h"
#include "support/ScriptedRoutePlanner.h"

namespace platform::map {
namespace {

// Turns each callback into one line of the form "name: N route(s), error E", so the tests can
// compare what was told, and to whom, as plain strings.
class RecordingSearchDelegate : public RouteSearchDelegate {
public:
    explicit RecordingSearchDelegate(std::string name) : name_(std::move(name)) {}
    void didGetDrivingRoute(RouteSearch&, const DrivingRouteResult& result, int errorCode) override {
        (*log).push_back(name_ + ": " + std::to_string(result.routes.size()) + " route(s), error " + std::to_string(errorCode));
    }
    // The fixture points this at its shared log before any search runs, so calls to both delegates
    // land in a single ordered list.
    std::vector<std::string>* log = nullptr;

private:
    std::string name_;
};

class RouteSearchTest : public ::testing::Test {
protected:
    RouteSearchTest() {
        // Installs this fixture's loop and planner globally. Every RouteSearch created in a test
        // reaches them without being handed them.
        installMainLoop(loop);
        installRoutePlanner(planner);
        first->log = &log;
        second->log = &log;
    }
    // Puts the default straight-line planner back, so that the global planner no longer refers to
    // this fixture's scripted one after the test.
    ~RouteSearchTest() override { installRoutePlanner(std::make_shared<StraightRoutePlanner>()); }

    // A result holding one route from (22.5, 113.9) to (22.6, 114.0), with its remaining two
    // fields value-initialised.
    DrivingRouteResult oneRoute() const { return {{{{22.5, 113.9}, {22.6, 114.0}, {}, {}}}}; }

    std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(std::make_shared<ManualClock>());
    std::shared_ptr<support::ScriptedRoutePlanner> planner = std::make_shared<support::ScriptedRoutePlanner>();
    std::shared_ptr<RecordingSearchDelegate> first = std::make_shared<RecordingSearchDelegate>("first");
    std::shared_ptr<RecordingSearchDelegate> second = std::make_shared<RecordingSearchDelegate>("second");
    std::vector<std::string> log;
};

// Three searches are started. The planner records each one in order, so index 1 is the search from
// (0, 0).
TEST_F(RouteSearchTest, LateResultsGoToTheDelegateOfTheMomentOnTheLoopAndInTheOrderAnswered) {
    auto search = std::make_shared<RouteSearch>();
    search->setDelegate(first);
    ASSERT_TRUE(search->drivingSearch({22.5, 113.9}, {22.6, 114.0}));
    ASSERT_TRUE(search->drivingSearch({0, 0}, {22.6, 114.0}));
    ASSERT_TRUE(search->drivingSearch({1, 1}, {22.6, 114.0}));
    ASSERT_EQ(planner->searches().size(), 3u);
    EXPECT_EQ(planner->searches()[1].from, (Coordinate{0, 0}));

    // Answered out of order: told in the order answered, and only once the loop turns.
    planner->answer(1, {}, kRouteSearchNotFound);
    // The planner has answered, but nothing reaches the delegate until the loop runs the posted
    // callback.
    EXPECT_TRUE(log.empty());
    // Answer 0 comes after answer 1, and the log expects answer 1 first, so delivery follows the
    // order of the answers rather than the order of the searches.
    planner->answer(0, oneRoute());
    loop->runUntilIdle();
    // A result that comes after the screen handed the search to another delegate goes there.
    search->setDelegate(second);
    planner->answer(2, oneRoute());
    loop->runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first: 0 route(s), error 1", "first: 1 route(s), error 0",
                                             "second: 1 route(s), error 0"}));
}

TEST_F(RouteSearchTest, NothingIsToldWithoutADelegateOrAfterTheSearchHasGoneAndARefusalIsSaid) {
    auto search = std::make_shared<RouteSearch>();
    search->setDelegate(first);
    ASSERT_TRUE(search->drivingSearch({22.5, 113.9}, {22.6, 114.0}));
    ASSERT_TRUE(search->drivingSearch({22.5, 113.9}, {22.6, 114.0}));
    // An empty delegate means the answer to search 0 is dropped. It is not kept for a delegate set
    // later.
    search->setDelegate({});
    planner->answer(0, oneRoute());
    loop->runUntilIdle();
    search->setDelegate(first);
    planner->answer(1, oneRoute());
    // Search 1 is answered while the search still exists, but the search is released before the
    // loop runs. The test expects no callback after that.
    search.reset();  // the screen released its search before the result was told
    loop->runUntilIdle();
    EXPECT_TRUE(log.empty());

    // With refusal switched on, drivingSearch returns false. Running the loop afterwards confirms
    // that no error callback is posted either.
    planner->refuses = true;
    auto refused = std::make_shared<RouteSearch>();
    refused->setDelegate(first);
    EXPECT_FALSE(refused->drivingSearch({22.5, 113.9}, {22.6, 114.0}));
    loop->runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(RouteSearchTest, TheProgramsRouteIsAStraightLineInTwoStepsToldLater) {
    installRoutePlanner(std::make_shared<StraightRoutePlanner>());
    auto search = std::make_shared<RouteSearch>();
    search->setDelegate(first);
    // A latitude of 91 is outside the valid range, so the straight planner refuses the search at
    // once.
    EXPECT_FALSE(search->drivingSearch({91, 0}, {22.6, 114.0}));
    ASSERT_TRUE(search->drivingSearch({22.5, 113.9}, {22.5, 114.1}));
    EXPECT_TRUE(log.empty());
    loop->runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first: 1 route(s), error 0"}));

    struct Case {
        Coordinate to;
        int direction;
    };
    // Each case pairs a destination with the expected direction of the first step when starting
    // from (22.5, 113.9). Due north gives 0, east 3, south 6 and west 9. (22.55, 114.0) lies twice
    // as far east as north and gives 2. A destination equal to the start gives 0.
    const Case headings[] = {{{22.6, 113.9}, 0}, {{22.5, 114.0}, 3}, {{22.4, 113.9}, 6}, {{22.5, 113.8}, 9},
                             {{22.55, 114.0}, 2}, {{22.5, 113.9}, 0}};
    for (const auto& h : headings) {
        const auto route = StraightRoutePlanner::straightRoute({22.5, 113.9}, h.to);
        ASSERT_EQ(route.steps.size(), 2u);
        EXPECT_EQ(route.steps[0].direction, h.direction) << h.to.latitude << "," << h.to.longitude;
        EXPECT_EQ(route.steps[0].entrance, (Coordinate{22.5, 113.9}));
        EXPECT_EQ(route.steps[1].points.back(), WebMercator::mapPointForCoordinate(h.to));
        // The two steps must join: the first step's last point is the second step's first point.
        EXPECT_EQ(route.steps[0].points.back(), route.steps[1].points.front());
        EXPECT_EQ(route.terminal, h.to);
    }
}

}  // namespace
}  // namespace platform::map
