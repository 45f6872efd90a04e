#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "navigation/Navigation.h"
#include "replay/ReplayScreen.h"
#include "service/records/Car.h"

namespace tracker {

// Which replay screen a device opens: the lurk-point twin for the long-standby models, the plain
// one for the rest. The search screen knows one long-standby model fewer than the others.
class ReplayOpener {
public:
    using From = ReplayFrom;

    static bool opensLurkTwin(From from, std::string_view model);
    // A new replay screen for the device, titled with its mode; the plain one also keeps the
    // device's name as its opener hands it over.
    static std::shared_ptr<ReplayScreen> replayFor(From from, const std::shared_ptr<Car>& car, const std::string& title);
};

}  // namespace tracker
