/*
 * Decides which settings and command rows a device's screen lists, and the starting texts of some
 * of them, from one device record. The constructor copies the record's texts and its ctrl, stat
 * and state numbers; every later call reads only those copies, so a changed record needs a new
 * CommandRows. Bits of ctrl decide whether a row or switch appears, bits of stat give a switch's
 * state, and lists of models add or remove rows on top of the bits.
 */
#include "commands/CommandRows.h"

#include <charconv>
#include <initializer_list>

#include "util/StringExtensions.h"

namespace tracker {

namespace {

constexpr std::string_view kLongStandbyModel = "ZE03Dudiz";
constexpr std::string_view kWhiteSpace = " \t\r\n";

// Reads an optional minus and the digits at the start; text that does not start with a number, or
// a value out of range, gives 0. For example "12小时" gives 12.
long long leadingNumber(std::string_view text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string_view trimmed(std::string_view text) {
    // Empty or all-whitespace text trims to empty.
    const auto start = text.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kWhiteSpace) - start + 1);
}

}  // namespace

CommandRows::CommandRows(const Car& car)
    : model_(car.get(Car::model).value_or("")),
      version_(car.get(Car::version).value_or("")),
      ctrl_(car.integer(Car::ctrl)),
      stat_(car.integer(Car::stat)),
      sim_(car.get(Car::sim).value_or("")),
      comm_(car.get(Car::comm).value_or("")),
      state_(car.integer(Car::state)),
      xmTime_(car.get(Car::XMtime).value_or("")),
      gztime03ddj_(car.get(Car::gztime03ddj).value_or("")) {}

int CommandRows::versionNumber(std::string_view version) {
    // For example "105" holds a "0" and reads as "10", "12" is read whole as 12, and "V6" reads 0.
    const bool twoDigitForm = StringExtensions::hasString(version, "0") && version.size() >= 2;
    return static_cast<int>(leadingNumber(twoDigitForm ? version.substr(0, 2) : version));
}

std::string CommandRows::simPrefix(std::string_view sim) {
    return sim.size() >= 3 ? std::string(sim.substr(0, 3)) : std::string();
}

bool CommandRows::modelIs(std::initializer_list<std::string_view> models) const {
    for (auto model : models) {
        if (model_ == model) return true;
    }
    return false;
}

bool CommandRows::isVibrationModel() const {
    // The prefix match makes "VE03V+" cover every model that starts with it; all the others must
    // match exactly.
    return model_.starts_with("VE03V+") || modelIs({"ZA03D", "GT06C", "ZI06R", "GT05C", "GT02D电动车", "GT02CN",
                                                     "908", "GT02D", "DU03RE", "RI02D", "RI02D电动车"});
}

bool CommandRows::isChannelAlarmDevice() const {
    if (modelIs({"RI02D", "RI02D电动车", "VE03V+", "DU03RE"})) return true;
    // These four count only with a version of 6 or above and ctrl bit 0x20000 set.
    return modelIs({"GT02D", "GT02D电动车", "ZI06R", "GT06C"}) && versionNumber(version_) >= 6 && (ctrl_ & 0x20000);
}

bool CommandRows::tapsAsChannelAlarmDevice() const {
    return isChannelAlarmDevice() ||
           (model_ == "908" && versionNumber(version_) >= 6 && (ctrl_ & 0x20000));
}

bool CommandRows::vibrationStateOn() const {
    // Channel devices read one stat bit; the others count as on when either of two bits is set.
    if (isChannelAlarmDevice()) return stat_ & 0x20000;
    return (stat_ & 0x400000) || (stat_ & 0x800000);
}

std::vector<std::pair<CommandSwitch, bool>> CommandRows::switchStates() const {
    std::vector<std::pair<CommandSwitch, bool>> states;
    if (ctrl_ & 0x10) states.emplace_back(CommandSwitch::vibration, vibrationStateOn());
    if (ctrl_ & 0x40000) states.emplace_back(CommandSwitch::powerCutAlarm, (stat_ & 0x40000) != 0);
    if (ctrl_ & 0x4) states.emplace_back(CommandSwitch::remoteCut, (stat_ & 0x4) != 0);
    // Versions "01" and "02" get no sleep switch even when the bit is set.
    if ((ctrl_ & 0x80000) && version_ != "01" && version_ != "02") {
        states.emplace_back(CommandSwitch::sleep, (stat_ & 0x80000) != 0);
    }
    return states;
}

// Without ctrl bit 0x10 the row always stays; with it, the row stays only while the vibration
// state is on.
bool CommandRows::judgesection() const { return !(ctrl_ & 0x10) || vibrationStateOn(); }

std::string CommandRows::phone() const {
    // Everything before the first comma, or all of comm when it has none, trimmed of spaces, tabs
    // and line breaks.
    return std::string(trimmed(std::string_view(comm_).substr(0, comm_.find(','))));
}

std::vector<std::string> CommandRows::allSetupTitles() const {
    std::vector<std::string> titles;
    if ((ctrl_ & 0x10) || (ctrl_ & 0x4)) titles.emplace_back(model_ == "H1" ? "SOS号码" : "车主号码");
    // Remote listen needs both ctrl bits, and is withheld from ZI06R when its SIM starts with
    // "106".
    if ((ctrl_ & 0x200000) && (ctrl_ & 0x100000) && !(model_ == "ZI06R" && simPrefix(sim_) == "106")) {
        titles.emplace_back("远程监听");
    }
    if (isVibrationModel()) titles.emplace_back("震动报警");
    if (model_.starts_with("VE03V+") || modelIs({kLongStandbyModel, "DU03RE", "H1"})) titles.emplace_back("工作模式");
    if (model_ == "ZA03D") titles.emplace_back("休眠省电");
    // Every device's list ends with these three titles.
    for (const char* always : {"提醒方式", "围栏报警", "区域报警"}) titles.emplace_back(always);
    return titles;
}

std::vector<std::string> CommandRows::orderTitles() const {
    std::vector<std::string> titles;
    if (isVibrationModel()) titles.emplace_back("震动报警");
    if (ctrl_ & 0x40000) titles.emplace_back("断电报警");
    if ((ctrl_ & 0x4) && !model_.starts_with("VE03V+")) {
        titles.emplace_back(model_ == "ZU02REDAR" ? "远程断电" : "远程断油");
    }
    // The power-saving sleep row is left out for these models and for version "00".
    const bool noSleepSwitch = model_.starts_with("VE03V+") ||
                               modelIs({"ZA03D", kLongStandbyModel, "DU03RE", "GT02A", "ZO02D", "RI02D", "ZU02REDAR",
                                        "RI02D电动车", "H1"}) ||
                               version_ == "00";
    if (!noSleepSwitch) titles.emplace_back("省电休眠");
    if (model_ == "ZA03D") titles.emplace_back("休眠省电");
    if (modelIs({"GT06", "GT07", "ZI06R", "GT06C", "GT05C", "GT02D电动车", "GT02CN", "908", "ET100", "GT02AP", "ZA03D",
                 "GT02D", "GT03A", "GT02A", "GT02B", "RI02D", "RI02D电动车", "ZU02REDAR", "ZO02D"})) {
        titles.emplace_back("设备重启");
    }
    // Every model but the long-standby one gets the overspeed row, and every list ends with the
    // fence and area alarms.
    if (model_ != kLongStandbyModel) titles.emplace_back("超速报警");
    titles.emplace_back("围栏报警");
    titles.emplace_back("区域报警");
    return titles;
}

std::string CommandRows::listenModeText(long long stateBits) {
    // Exactly one of the two bits picks a mode; both or neither read as off.
    const bool owner = stateBits & 0x100000;
    const bool anyone = stateBits & 0x200000;
    if (owner && !anyone) return "仅车主号码监听";
    if (anyone && !owner) return "任意号码监听";
    return "关闭监听";
}

std::optional<int> CommandRows::standbyInterval(std::string_view timing) {
    const bool hasUnit = StringExtensions::hasString(timing, "分钟") || StringExtensions::hasString(timing, "小时") ||
                         StringExtensions::hasString(timing, "天");
    if (!hasUnit) return std::nullopt;
    // The number ahead of the unit; the unit itself holds no digits.
    return static_cast<int>(leadingNumber(timing));
}

std::string CommandRows::workModeText(int& threeWorkTime) const {
    // A long-standby device's timing text without a unit leaves threeWorkTime untouched and shows
    // "未选择".
    if (model_ == kLongStandbyModel) {
        const auto interval = standbyInterval(gztime03ddj_);
        if (!interval) return "未选择";
        threeWorkTime = *interval;
        return gztime03ddj_ + "更新一次";
    }
    // State 3, or state 2 on H1, shows a timed schedule only for 1, 3, 6, 12 or 24 hours; for
    // example "5" shows "未选择".
    if (state_ == 3 || (state_ == 2 && model_ == "H1")) {
        const long long hours = leadingNumber(xmTime_);
        for (long long shown : {1, 3, 6, 12, 24}) {
            if (hours == shown) return xmTime_ + "小时更新一次";
        }
        return "未选择";
    }
    // Every other state shows the real-time text.
    return "实时定位";
}

}  // namespace tracker
