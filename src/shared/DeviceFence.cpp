/*
 * Hands out a fence's alarm switch through an aliasing pointer that keeps the whole fence alive.
 */
#include "shared/DeviceFence.h"

namespace tracker {

std::shared_ptr<ValueRecord<bool>> DeviceFence::alarmOf(const std::shared_ptr<DeviceFence>& fence) {
    return {fence, &fence->alarm_};
}

}  // namespace tracker
