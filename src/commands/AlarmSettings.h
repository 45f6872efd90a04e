#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "commands/AlarmChannels.h"
#include "service/records/GpsEnvelope.h"
#include "service/records/WeiLan.h"

namespace tracker {

// The alarm settings of one device as the command screen last read or saved them: overspeed
// limit and contact, geofence, area and vibration channels, with the rules that read the
// service's answers into them and check what the user typed. Holds no views.
struct AlarmSettings {
    // Overspeed alarm and the contact that receives alarms.
    std::string CSphoneNum, CSemail;
    std::string speedString;
    std::string csKG;
    std::string aco;
    // "0" while the service holds no alarm record for the device.
    std::string isia;

    // Geofence alarm.
    std::optional<WeiLan> weilan;
    std::string WLResultstr;
    std::string wlKG;

    // Area alarm: level "1" province, "2" city, "3" district; the name in its wire form.
    std::string qytype, kqyStr;
    std::string qyStr;
    std::string qyaco;
    std::string isqy;

    // Vibration alarm channels.
    std::string zdstr;
    std::string markStr;
    ChannelFlags flags;
    int flagCount = 0;
    int flagcd = 0;

    // Whether a read's result carries settings ("0" none stored yet, "1" stored).
    static bool fills(const GpsEnvelope& answer);
    void overspeedRead(const GpsEnvelope& answer);
    void geofenceRead(const GpsEnvelope& answer);
    void areaRead(const GpsEnvelope& answer);
    // `keepFlags` leaves the channel flags as the user is setting them in an open dialog.
    void channelRead(const GpsEnvelope& answer, bool keepFlags);

    // The area's display: the names run together, a city that repeats its province left out.
    static std::string areaDisplay(std::string_view platename);
    // Takes the picked area as level and wire name; returns the text the area row shows.
    std::string areaChoice(const std::string& province, const std::string& city, const std::string& district);
    // A fence whose centre is away from zero in whole degrees and which has a radius.
    bool fenceStored() const;

    // The toast refusing an overspeed limit, or none when it may be saved.
    std::optional<std::string> overspeedRefusal(std::string_view limit) const;
    // The toast refusing a contact, or none when it may be saved.
    static std::optional<std::string> contactRefusal(std::string_view phone, std::string_view email);

    static bool validateMobile(std::string_view text);
    static bool validateEmail(std::string_view text);
    // Characters, not bytes, of a UTF-8 text.
    static std::size_t characters(std::string_view text);
};

}  // namespace tracker
