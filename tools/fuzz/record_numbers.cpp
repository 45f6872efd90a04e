// Reads arbitrary bytes as the text of every field of a device record, through the number and
// integer readers and the corrected latitude and longitude.
#include <cstddef>
#include <cstdint>
#include <string>

#include "service/records/Car.h"
#include "service/records/CarPosition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto car = tracker::Car::carWithTags(tracker::Car::Answer::list,
                                         [&](std::string_view) -> std::optional<std::string> { return text; });
    for (int f = 0; f < tracker::Car::fieldCount; ++f) {
        const auto field = static_cast<tracker::Car::Field>(f);
        (void)car->number(field);
        (void)car->integer(field);
    }
    (void)tracker::CarPosition::getLatitude(*car);
    (void)tracker::CarPosition::getLongitude(*car);
    // One offset missing or without a number at all.
    car->set(tracker::Car::offset_lat, std::nullopt);
    car->set(tracker::Car::offset_lon, "x");
    (void)tracker::CarPosition::getLatitude(*car);
    (void)tracker::CarPosition::getLongitude(*car);
    return 0;
}
