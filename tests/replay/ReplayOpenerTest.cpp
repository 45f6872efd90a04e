/*
 * Checks that ReplayOpener::replayFor picks the screen class from the device's model and from
 * where the replay is opened. The screen must get the car and title unchanged. It also checks that
 * the search screen's intentToHistory pushes the screen that the same rule gives for the search
 * origin. Each case is traced per origin, so a failure names the model and the numeric From value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReplayScreenFixture.h"
#include "accounts/SearchVC.h"
#include "replay/ReplayOpener.h"

namespace tracker {
namespace {

using From = ReplayOpener::From;

class ReplayOpenerTest : public ReplayScreenFixture {};

// Models match only as whole names. GT03DHistoryMapVC is expected only for the three listed
// models, and for ZE03Dudiz only when it is not opened from search. Every other model, the empty
// one included, gets HistoryVC.
TEST_F(ReplayOpenerTest, EachOpenerOpensTheTwinOfTheModel) {
    struct Case {
        const char* model;
        bool lurkFromList;
        bool lurkFromSearch;
        bool lurkFromTracking;
    } cases[] = {
        {"VE03V+", true, true, true},
        {"DU03RE", true, true, true},
        {"ZE03Dudiz", true, false, true},
        {"DU03RE-S", false, false, false},  // by equality: a longer name is an ordinary model
        {"GT06", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        for (const auto& [from, lurk] : {std::pair{From::deviceList, c.lurkFromList}, std::pair{From::search, c.lurkFromSearch},
                                         std::pair{From::tracking, c.lurkFromTracking}}) {
            SCOPED_TRACE(std::string(c.model) + " from " + std::to_string(static_cast<int>(from)));
            auto car = device(c.model);
            const auto replay = ReplayOpener::replayFor(from, car, "昨天回放");
            ASSERT_TRUE(replay);
            EXPECT_EQ(replay->car(), car);
            EXPECT_EQ(replay->title(), "昨天回放");
            if (lurk) {
                EXPECT_TRUE(std::dynamic_pointer_cast<GT03DHistoryMapVC>(replay));
            } else {
                EXPECT_TRUE(std::dynamic_pointer_cast<HistoryVC>(replay));
            }
        }
    }
}

TEST_F(ReplayOpenerTest, TheSearchScreenOpensTheLongStandbyDeviceThePlainWay) {
    auto search = open(std::make_shared<SearchVC>("小电驴"));
    // ZE03Dudiz opened from search is a row with no lurk, so the plain HistoryVC is pushed,
    // carrying the search path's own title.
    search->intentToHistory(device("ZE03Dudiz"));
    auto history = std::dynamic_pointer_cast<HistoryVC>(nav->topViewController());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->title(), "历史回放");
    EXPECT_EQ(history->car()->get(Car::model), "ZE03Dudiz");

    // Popping first leaves the second push alone above the root, so topViewController is the
    // screen just opened.
    nav->popViewControllerAnimated(false);
    search->intentToHistory(device("VE03V+"));
    EXPECT_TRUE(std::dynamic_pointer_cast<GT03DHistoryMapVC>(nav->topViewController()));
}

}  // namespace
}  // namespace tracker
