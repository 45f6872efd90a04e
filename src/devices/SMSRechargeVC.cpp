#include "devices/SMSRechargeVC.h"

namespace tracker {

SMSRechargeVC::SMSRechargeVC(std::string rechargeType, std::string deviceName, std::string expirationTime,
                             std::string deviceSN, std::string sim, std::optional<std::string> nowTime, std::string tid)
    : rechargeType_(std::move(rechargeType)),
      deviceName_(std::move(deviceName)),
      expirationTime_(std::move(expirationTime)),
      deviceSN_(std::move(deviceSN)),
      sim_(std::move(sim)),
      nowTime_(std::move(nowTime)),
      tid_(std::move(tid)) {}

}  // namespace tracker
