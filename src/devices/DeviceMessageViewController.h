#pragma once

#include <string>

#include "devices/MessageVC.h"

namespace tracker {

// The device's data pushed on its own from the tracking screen: asks the service at every
// appearance, sets its own bar items from each answer, and takes the number of the device's record,
// as the edit screen changes it, as the card kind's number.
class DeviceMessageViewController : public MessageVC {
public:
    DeviceMessageViewController();

    void setFlag(int flag) { flag_ = flag; }
    int flag() const { return flag_; }
    // The number saved by the edit screen, which decides the card kind when not empty.
    const std::string& sim() const { return sim_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

protected:
    bool isIotCard() const override;
    bool offersRecharge() const override;
    void recordAnswered() override;
    void deviceMoved() override;

private:
    int flag_ = 0;
    std::string sim_;
};

}  // namespace tracker
