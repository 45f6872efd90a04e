#pragma once

#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace tracker {

// The renewal screen: buys a pack for a device. Holds what its opener hands over.
class SMSRechargeVC : public platform::ui::ViewController {
public:
    SMSRechargeVC(std::string rechargeType, std::string deviceName, std::string expirationTime, std::string deviceSN,
                  std::string sim, std::optional<std::string> nowTime, std::string tid);

    const std::string& rechargeType() const { return rechargeType_; }
    const std::string& deviceName() const { return deviceName_; }
    const std::string& expirationTime() const { return expirationTime_; }
    const std::string& deviceSN() const { return deviceSN_; }
    const std::string& sim() const { return sim_; }
    const std::optional<std::string>& nowTime() const { return nowTime_; }
    const std::string& tid() const { return tid_; }

private:
    std::string rechargeType_;
    std::string deviceName_;
    std::string expirationTime_;
    std::string deviceSN_;
    std::string sim_;
    std::optional<std::string> nowTime_;
    std::string tid_;
};

}  // namespace tracker
