/*
 * Picks the replay screen for a device from its model and where it was opened from, then hands it
 * the device and its title.
 */
#include "replay/ReplayOpener.h"

#include "replay/GT03DHistoryMapVC.h"
#include "replay/HistoryVC.h"
#include "util/StringExtensions.h"

namespace tracker {

// Only the search screen's list leaves out ZE03Dudiz, so from search that model opens the plain
// screen.
bool ReplayOpener::opensLurkTwin(From from, std::string_view model) {
    if (from == From::search) return StringExtensions::isOneOf(model, {"VE03V+", "DU03RE"});
    return StringExtensions::isOneOf(model, {"VE03V+", "ZE03Dudiz", "DU03RE"});
}

std::shared_ptr<ReplayScreen> ReplayOpener::replayFor(From from, const std::shared_ptr<Car>& car,
                                                      const std::string& title) {
    std::shared_ptr<ReplayScreen> replay;
    // A null device is read as an empty model, which matches no list and opens the plain screen.
    if (opensLurkTwin(from, car ? car->view(Car::model).value_or(std::string_view{}) : std::string_view{})) {
        replay = std::make_shared<GT03DHistoryMapVC>();
    } else {
        replay = std::make_shared<HistoryVC>();
    }
    replay->setCar(car);
    replay->setTitle(title);
    return replay;
}

}  // namespace tracker
