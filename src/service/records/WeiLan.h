#pragma once

#include <optional>
#include <string>

#include "service/records/GpsEnvelope.h"

namespace tracker {

// A device's circular geofence. `lat`/`lon` are the service's corrected centre, `latitude`/
// `longitude` the raw centre ("oldlat"/"oldlon") that a fence save sends back; `type` is filled
// from the tag "typ". Each field holds a text or no value.
struct WeiLan {
    // The fence of one `selWL` item.
    static WeiLan withItem(const GpsEnvelope::Item& item);

    std::optional<std::string> lon;
    std::optional<std::string> lat;
    std::optional<std::string> blng;
    std::optional<std::string> blng1;
    std::optional<std::string> blat;
    std::optional<std::string> blat1;
    std::optional<std::string> rad;
    std::optional<std::string> aco;
    std::optional<std::string> tel;
    std::optional<std::string> tname;
    std::optional<std::string> vip_id;
    std::optional<std::string> t_id;
    std::optional<std::string> email;
    std::optional<std::string> type;
    std::optional<std::string> longitude;
    std::optional<std::string> latitude;
};

}  // namespace tracker
