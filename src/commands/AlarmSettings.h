#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "commands/AlarmChannels.h"
#include "shared/ExistenceRecord.h"
#include "shared/ValueRecord.h"
#include "service/records/GpsEnvelope.h"
#include "service/records/WeiLan.h"

namespace tracker {

// The phone number and e-mail address that receive a device's alarms; empty where none.
struct AlarmContact {
    std::string tel, email;
    bool operator==(const AlarmContact&) const = default;
};

// The area of the area alarm: level "1" province, "2" city, "3" district; the name in its wire
// form; the text its row shows.
struct AlarmArea {
    std::string type, name, shown;
    bool operator==(const AlarmArea&) const = default;
};

// The alarm settings of one device as the command screen last read or saved them: overspeed
// limit and contact, geofence, area and vibration channels, with the rules that read the
// service's answers into them and check what the user typed. The values the user changes are
// records, so an answer older than the user's change does not undo it. Holds no views.
struct AlarmSettings {
    // Overspeed limit in km/h, "0" when none is stored, and the contact that receives alarms.
    ValueRecord<std::string> speed;
    ValueRecord<AlarmContact> contact;
    // The overspeed alarm as read: "1" on.
    std::string csKG;
    // Whether the service holds the device's alarm record, which the overspeed and contact saves
    // add or update.
    ExistenceRecord isia;

    // Geofence alarm.
    std::optional<WeiLan> weilan;
    std::string WLResultstr;
    // The geofence alarm as read: "1" on.
    std::string wlKG;

    // Area alarm: the area, and its display as the last area read found it (empty for none).
    ValueRecord<AlarmArea> area;
    std::string qyStr;
    // The area alarm as read: "1" on.
    std::string qyaco;
    // Whether the service holds the device's area record.
    ExistenceRecord isqy;

    // Vibration alarm channels: the row's channel text, chosen by the user or as last read.
    std::string zdstr;
    ValueRecord<std::string> markStr;
    ChannelFlags flags;
    int flagCount = 0;
    int flagcd = 0;

    // Whether a read's result carries settings ("0" none stored yet, "1" stored).
    static bool fills(const GpsEnvelope& answer);
    // The reads, asked at `asked`. Each answer tells whether the service holds the record it reads:
    // the alarm record is held on any answer but "0", a fault included; an area read that answers
    // a fault tells nothing of the area record, as a lost one.
    void overspeedRead(const GpsEnvelope& answer, RecordTicket asked);
    void geofenceRead(const GpsEnvelope& answer);
    void areaRead(const GpsEnvelope& answer, RecordTicket asked);
    // `keepFlags` leaves the channel flags as the user is setting them in an open dialog. A read
    // asked before the user's latest choice leaves the choice standing.
    void channelRead(const GpsEnvelope& answer, bool keepFlags, RecordTicket asked);

    // The area's display: the names run together, a city that repeats its province left out.
    static std::string areaDisplay(std::string_view platename);
    // The picked area: its level, wire name and the text its row shows.
    static AlarmArea areaChoice(const std::string& province, const std::string& city, const std::string& district);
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
