#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Geometry.h"
#include "service/records/Car.h"

namespace tracker {

// The device marker of the live map: which image the pin shows for a record and where the pin
// sits against the coordinate. Pure: reads only the record.
class DeviceMarker {
public:
    // No image: the kit's standard pin. `sectorImage` is the heading sector image the rule chose,
    // if any; markers without one sit lower.
    struct Look {
        std::optional<std::string> image;
        std::optional<std::string> sectorImage;
        platform::ui::Point centerOffset;
    };

    static Look look(const Car& car);

    // The long-standby models that report a battery and sleep between fixes.
    static bool isSleepModel(std::string_view model);

    // The state images of the "105" family, and of the sector families "103" and "101"; the
    // monitor map shares them.
    static std::optional<std::string> image105(const Car& car);
    // Sets the sector image it chooses, as well as returning the image.
    static std::optional<std::string> sectorFamilyImage(const Car& car, std::string_view prefix,
                                                        std::optional<std::string>& sectorImage);

private:
    enum class Family { StatusIcon, F105, F103, F101 };
    static Family family(const Car& car);
    static platform::ui::Point offset(const Car& car, const std::optional<std::string>& sectorImage);
};

}  // namespace tracker
