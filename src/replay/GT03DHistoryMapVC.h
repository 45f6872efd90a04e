#pragma once

#include "replay/ReplayScreen.h"

namespace tracker {

// The replay screen of the long-standby models, with their lurk points.
class GT03DHistoryMapVC : public ReplayScreen {
public:
    GT03DHistoryMapVC();

    bool isFlag() const { return isFlag_; }
    const std::shared_ptr<platform::ui::Button>& dateButton() const { return dateBtn(); }
    const std::shared_ptr<platform::ui::Button>& timeButton() const { return timeBtn(); }

    // Base-station markers, an hour marker at each lurk point, the polyline through the GPS
    // fixes, and the common start, moving and end markers unless the track ends on a lurk point.
    void centerMap(const Track& track) override;

protected:
    void takeDevice() override;

private:
    // The hour of the point's fix, "0" to "23", naming its hour marker's image.
    static std::optional<std::string> hourText(const Car& point);

    bool isFlag_ = false;
};

}  // namespace tracker
