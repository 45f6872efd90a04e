/*
 * Builds the title and value columns of the device information screen from a Car record,
 * formatting raw fields for display. answered and preliminary share build, which picks the IoT or
 * SIM card layout. Before an answer the model lacks its version and card values are blank, while
 * the titles stay the same. The two Twin presets set the expiry title and the version prefix. The
 * pushed preset also adds an empty final row for SIM cards.
 */
#include "devices/DeviceInformationRows.h"

#include <array>
#include <charconv>
#include <utility>

namespace tracker {

namespace {

// The leading integer of a text, 0 when it does not begin with one.
int leadingInteger(std::string_view text) {
    // from_chars leaves value untouched when no digits lead, so it stays 0. "12abc" gives 12, and
    // a leading minus is read.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A missing field becomes an empty string.
std::string text(const Car& car, Car::Field field) { return std::string(car.view(field).value_or(std::string_view())); }

}  // namespace

const DeviceInformationRows::Twin& DeviceInformationRows::tabTwin() {
    static const Twin twin{"到期时间：", "", false};
    return twin;
}

const DeviceInformationRows::Twin& DeviceInformationRows::pushedTwin() {
    static const Twin twin{"平台到期至：", "v", true};
    return twin;
}

// Only the prefix is checked; the rest of the number is not examined.
bool DeviceInformationRows::isIotCard(std::string_view number) { return number.starts_with("106"); }

std::string DeviceInformationRows::displayedModel(std::string_view model) {
    // Exact, case-sensitive matches; an unlisted model is shown unchanged.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kShownAs{{
        {"GT02C", "GT08A"},
        {"GT06", "GT06A"},
        {"GT02CN", "GT02C"},
        {"GT02CP", "GT02C"},
        {"KV201", "GT02A"},
        {"GT02AP", "GT02+"},
        {"GT02S", "GT02+"},
        {"VE03V+", "VE03V+3400"},
        {"DU03RE", "VE03V+6800"},
    }};
    for (const auto& [raw, shown] : kShownAs) {
        if (raw == model) return std::string(shown);
    }
    return std::string(model);
}

std::string DeviceInformationRows::smsBalance(std::string_view simmsg) {
    // "-1" shows as 0; other text shows its leading integer, and non-numeric text also gives 0.
    if (simmsg == "-1") return "0条";
    return std::to_string(leadingInteger(simmsg)) + "条";
}

std::string DeviceInformationRows::iotCardExpiry(std::string_view monthMS) {
    const auto first = monthMS.find('/');
    const auto second = first == std::string_view::npos ? first : monthMS.find('/', first + 1);
    // Without a year, a month and a day the text shows as it stands.
    if (second == std::string_view::npos) return std::string(monthMS);
    // Adds one to the part before the first slash and keeps everything from that slash on, so
    // "10/5/3" becomes "11/5/3".
    return std::to_string(leadingInteger(monthMS.substr(0, first)) + 1) + std::string(monthMS.substr(first));
}

std::string DeviceInformationRows::serviceExpiry(std::string_view endtime, bool dateOnly) {
    // Texts whose first four characters read as 2030 or more show as lifelong; texts shorter than
    // four skip this check.
    if (endtime.size() >= 4 && leadingInteger(endtime.substr(0, 4)) >= 2030) return "终身";
    // Without a blank, find gives npos and substr keeps the whole text.
    if (dateOnly) return std::string(endtime.substr(0, endtime.find(' ')));
    return std::string(endtime);
}

DeviceInformationRows DeviceInformationRows::answered(const Car& car, bool iotCard, const Twin& twin) {
    return build(car, iotCard, twin, true);
}

DeviceInformationRows DeviceInformationRows::preliminary(const Car& car, bool iotCard, const Twin& twin) {
    return build(car, iotCard, twin, false);
}

DeviceInformationRows DeviceInformationRows::build(const Car& car, bool iotCard, const Twin& twin, bool isAnswer) {
    // An answer shows the mapped model with the version in brackets: GT06 with prefix "v" and
    // version 2 gives GT06A(v2). The preliminary row shows the raw model.
    const std::string model = isAnswer ? displayedModel(text(car, Car::model)) + "(" + twin.versionPrefix +
                                             text(car, Car::version) + ")"
                                       : text(car, Car::model);
    // Blanks the card values before an answer.
    const auto shown = [&](std::string value) { return isAnswer ? value : std::string(); };
    const std::string endtime = text(car, Car::endtime);
    DeviceInformationRows rows;
    if (iotCard) {
        rows.titles = {"设备名称：", "设备型号：", "管理账号：",    "IMEI：",        "物联卡号码：",
                       "短信剩余数：", "物联卡到期：", "绑定时间：", twin.expiryTitle, "备   注："};
        rows.values = {text(car, Car::tName),
                       model,
                       text(car, Car::parent),
                       text(car, Car::sn),
                       shown(text(car, Car::sim)),
                       shown(smsBalance(text(car, Car::simmsg))),
                       shown(iotCardExpiry(text(car, Car::monthMS))),
                       text(car, Car::addtime),
                       serviceExpiry(endtime, isAnswer),
                       text(car, Car::chepai)};
    } else {
        rows.titles = {"设备名称：", "设备型号：", "管理账号：",    "IMEI：",    "SIM卡：",
                       "SIM卡密码：", "绑定时间：", twin.expiryTitle, "备   注："};
        // The expiry always keeps its time part for SIM cards, since serviceExpiry gets false
        // here.
        rows.values = {text(car, Car::tName),       model,
                       text(car, Car::parent),      text(car, Car::sn),
                       shown(text(car, Car::sim)),  shown(text(car, Car::simpwd)),
                       text(car, Car::addtime),     serviceExpiry(endtime, false),
                       text(car, Car::chepai)};
        // Set only in the pushed preset; adds an empty title and value together, keeping both
        // lists the same length.
        if (twin.emptyLastSimRow) {
            rows.titles.emplace_back();
            rows.values.emplace_back();
        }
    }
    return rows;
}

}  // namespace tracker
