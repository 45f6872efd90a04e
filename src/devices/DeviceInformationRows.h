#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "service/records/Car.h"

namespace tracker {

// The titled rows of a device's information: titles and values by card kind and screen.
class DeviceInformationRows {
public:
    // The device tab and the screen pushed on its own differ in a few texts and in the rows.
    struct Twin {
        std::string expiryTitle;
        std::string versionPrefix;  // before the firmware version in brackets
        bool emptyLastSimRow;
    };
    static const Twin& tabTwin();
    static const Twin& pushedTwin();

    // A number of an IoT card starts with "106".
    static bool isIotCard(std::string_view number);

    std::vector<std::string> titles;
    std::vector<std::string> values;

    // The rows as an answer shows them.
    static DeviceInformationRows answered(const Car& car, bool iotCard, const Twin& twin);
    // The rows shown before the first answer, from the record held.
    static DeviceInformationRows preliminary(const Car& car, bool iotCard, const Twin& twin);

    static std::string displayedModel(std::string_view model);
    static std::string smsBalance(std::string_view simmsg);
    static std::string iotCardExpiry(std::string_view monthMS);
    // `dateOnly` keeps the text before the first blank.
    static std::string serviceExpiry(std::string_view endtime, bool dateOnly);

private:
    static DeviceInformationRows build(const Car& car, bool iotCard, const Twin& twin, bool isAnswer);
};

}  // namespace tracker
