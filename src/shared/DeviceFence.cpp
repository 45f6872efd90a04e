#include "shared/DeviceFence.h"

#include "shared/SharedByKey.h"

namespace tracker {

std::shared_ptr<DeviceFence> DeviceFence::of(const std::string& deviceId) { return sharedByKey<DeviceFence>(deviceId); }

std::shared_ptr<ValueRecord<bool>> DeviceFence::alarmOf(const std::shared_ptr<DeviceFence>& fence) {
    return {fence, &fence->alarm_};
}

}  // namespace tracker
