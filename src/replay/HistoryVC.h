#pragma once

#include <memory>

#include "navigation/ContainerHandOver.h"
#include "platform/core/Observation.h"
#include "replay/ReplayScreen.h"

namespace tracker {

// The replay screen of most models: the replay tab of the per-device container, or pushed on its
// own with the device it replays.
class HistoryVC : public ReplayScreen {
public:
    HistoryVC();

    const ContainerHandOver& handOver() const { return handOver_; }
    using ReplayScreen::boundsFlag;

    // The container's replay-tab button: the range chooser.
    void notice();

    // Stop pins, base-station markers, the polyline through the GPS fixes and the common start,
    // moving and end markers; lurk points only count for these.
    void centerMap(const Track& track) override;

protected:
    void takeDevice() override;

private:
    bool isShownTabOfTopContainer() const;

    ContainerHandOver handOver_;
    platform::Observation novbtn_;
};

}  // namespace tracker
