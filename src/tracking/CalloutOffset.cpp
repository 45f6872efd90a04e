/*
 * Places a bubble above its anchor by the device's heading, picture and model, scaled to the
 * screen height.
 */
#include "tracking/CalloutOffset.h"

#include <string_view>

#include "shared/DeviceMarker.h"

namespace tracker {

namespace {

constexpr double kReferenceScreenHeight = 568;

bool facesEastOrWest(long long heading) { return (heading >= 68 && heading <= 112) || (heading >= 248 && heading <= 292); }

bool isTurningPicture(std::string_view carImg) {
    return carImg == "101.png" || carImg == "103.png" || carImg == "104.png" || carImg == "105.png";
}

}  // namespace

// A 170-point bubble on a 568-point screen gets -(85 + 25) = -110. A listed picture with heading
// 68–112 or 248–292 on a non-sleep model gets -90 instead. Taller screens raise the bubble in
// proportion.
platform::ui::Point CalloutOffset::centerOffset(const Car& car, double bubbleHeight, double screenHeight) {
    const bool near = facesEastOrWest(car.integer(Car::dir)) && isTurningPicture(car.view(Car::carImg).value_or("")) &&
                      !DeviceMarker::isSleepModel(car.view(Car::model).value_or(""));
    const double k = near ? 5 : 25;
    return {0, -(bubbleHeight / 2 + k * screenHeight / kReferenceScreenHeight)};
}

}  // namespace tracker
