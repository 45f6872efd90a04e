#pragma once

#include "replay/ReplayScreen.h"

namespace tracker {

// The replay screen of the long-standby models, with their lurk points.
class GT03DHistoryMapVC : public ReplayScreen {
public:
    GT03DHistoryMapVC();

    const std::string& tName() const { return tName_; }
    bool isFlag() const { return isFlag_; }
    const std::shared_ptr<platform::ui::Button>& dateButton() const { return dateBtn(); }
    const std::shared_ptr<platform::ui::Button>& timeButton() const { return timeBtn(); }

protected:
    void takeDevice() override;

private:
    std::string tName_;
    bool isFlag_ = false;
};

}  // namespace tracker
