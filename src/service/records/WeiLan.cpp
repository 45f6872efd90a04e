/*
 * Builds a geofence from one form-route item by nine tags; the raw centre comes from "oldlon" and
 * "oldlat", and the other seven fields stay without a value.
 */
#include "service/records/WeiLan.h"

namespace tracker {

WeiLan WeiLan::withItem(const GpsEnvelope::Item& item) {
    WeiLan fence;
    fence.t_id = item.text("t_id");
    fence.lat = item.text("lat");
    fence.lon = item.text("lon");
    fence.aco = item.text("aco");
    fence.longitude = item.text("oldlon");
    fence.latitude = item.text("oldlat");
    fence.rad = item.text("rad");
    fence.tel = item.text("tel");
    fence.email = item.text("email");
    return fence;
}

}  // namespace tracker
