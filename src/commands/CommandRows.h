#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/CommandSwitch.h"
#include "service/records/Car.h"

namespace tracker {

// Which settings and command rows a device gets, and the texts its rows start with. Reads only
// the device record.
class CommandRows {
public:
    explicit CommandRows(const Car& car);

    // The first two digits when the version holds "0" and has two characters, else the whole
    // text read by its leading number.
    static int versionNumber(std::string_view version);
    // The first three characters of the SIM, or "" for a SIM too short to have a prefix.
    static std::string simPrefix(std::string_view sim);

    bool isVibrationModel() const;
    bool isChannelAlarmDevice() const;
    // The channel test of a tap on the vibration settings row: "908" counts with the
    // version-gated models.
    bool tapsAsChannelAlarmDevice() const;
    // Whether the vibration settings row belongs in the settings section.
    bool judgesection() const;
    // The vibration state bits alone (steps 2 and 3 of judgesection).
    bool vibrationStateOn() const;
    // The command switches whose state the device's bits give, with that state; a switch left out
    // has no state the screen can tell.
    std::vector<std::pair<CommandSwitch, bool>> switchStates() const;

    // Settings titles with "震动报警" wherever a vibration model has it, before the judging.
    std::vector<std::string> allSetupTitles() const;
    std::vector<std::string> orderTitles() const;
    // The owner number of the "车主号码" row: the first item of `comm`, trimmed.
    std::string phone() const;

    static std::string listenModeText(long long stateBits);
    // The number of a long-standby device's timing text ("30分钟", "3小时", "7天"), or nothing
    // for a text without one of the three units.
    static std::optional<int> standbyInterval(std::string_view timing);
    // The work mode row's text; `threeWorkTime` takes the interval of a long-standby device.
    std::string workModeText(int& threeWorkTime) const;

private:
    bool modelIs(std::initializer_list<std::string_view> models) const;

    std::string model_;
    std::string version_;
    long long ctrl_ = 0;
    long long stat_ = 0;
    std::string sim_;
    std::string comm_;
    long long state_ = 0;
    std::string xmTime_;
    std::string gztime03ddj_;
};

}  // namespace tracker
