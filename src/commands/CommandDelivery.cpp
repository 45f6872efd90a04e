/*
 * Chooses, per device model, status and command method, how a command is delivered and under which
 * name its reply is matched. Every decision reads the model, status or version text from the Car
 * record, and a missing value reads as "". Model checks run before method checks where both apply.
 */
#include "commands/CommandDelivery.h"
#include "util/StringExtensions.h"

#include <initializer_list>

namespace tracker {

namespace {

std::string modelOf(const Car& car) { return car.get(Car::model).value_or(""); }

}  // namespace

bool CommandDelivery::isDormant(const Car& car) {
    const std::string status = car.get(Car::carstate).value_or("");
    // Substring match, so any status that contains one of the words counts as dormant.
    for (std::string_view word : {"离线", "休眠", "潜伏"}) {
        if (status.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string CommandDelivery::judgeIssend(const Car& car, std::string_view method) {
    const std::string model = modelOf(car);
    const bool workMode = method == "commGZ";
    // For these models the work mode command always gets "1". Other commands get "2" when dormant
    // and "0" otherwise: a dormant ET model sending commXM gets "2".
    if (model.starts_with("ET") || model == "H1") return workMode ? "1" : (isDormant(car) ? "2" : "0");
    // These models keep non-work-mode commands only while dormant. Work mode, or an awake device,
    // falls through to "0".
    if (StringExtensions::isOneOf(model, {"VE03V+", "DU03RE", "ZE03Dudiz"}) && !workMode && isDormant(car)) return "2";
    return "0";
}

std::string CommandDelivery::feedbackName(const Car& car, std::string_view method, std::string_view subtype) {
    const std::string model = modelOf(car);
    // These two models answer every method under one name, so they are checked before the method.
    if (model == "H1") return "Hone";
    if (model == "ZE03Dudiz") return "XM03DYDJ";
    if (method == "commZD") return subtype == "KQ" ? "lmdusf" : "lmducf";
    if (method == "commGZ") return "XM03D";
    if (method == "commXM") {
        if (subtype == "SZ") return "gt03cxm";
        const std::string version = car.get(Car::version).value_or("");
        // A missing version is neither "01" nor "02", so it takes the third name.
        return version == "01" || version == "02" ? "gt02cxm" : "versions03xm";
    }
    if (method == "commCQ") return "ReStart";
    if (method == "commSOS") return "setSos";
    if (method == "commYL") {
        if (StringExtensions::isOneOf(model, {"GT05", "GT07"})) return "oilgt07";
        if (model == "KV203") return "KV203";
        if (model == "RI02D") return "RELAY";
        return "oilgt06";
    }
    if (method == "commDD") return "lmducf";
    if (method == "commJT") return "offLisn";
    // An unlisted method has no feedback name.
    return {};
}

bool CommandDelivery::storesVibrationState(const Car& car) {
    return StringExtensions::isOneOf(modelOf(car), {"RI02D", "RI02D电动车", "VE03V+", "ZE03Dudiz", "DU03RE"});
}

bool CommandDelivery::meetsChannelStoreCondition(const Car& car) {
    if (storesVibrationState(car)) return true;
    // The version is compared as a number, so only versions above 5 of these models qualify.
    return StringExtensions::isOneOf(modelOf(car), {"GT02D", "GT02D电动车", "ZI06R", "GT06C"}) && car.integer(Car::version) > 5;
}

bool CommandDelivery::takesWorkModeAtOnce(const Car& car) {
    return StringExtensions::isOneOf(car.get(Car::model).value_or(""), {"VE03V+", "DU03RE", "ZE03Dudiz"});
}

}  // namespace tracker
