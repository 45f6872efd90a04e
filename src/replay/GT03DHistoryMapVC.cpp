/*
 * Draws one replay track on the map for the long-standby models. centerMap walks the points once
 * and sorts each by its type text: GPS fixes feed the polyline, while base-station fixes and lurk
 * points get their own markers. isFlag_ decides whether the shared start, moving and end markers
 * are added. Every fix widens the region that finishDrawing receives with the vertices.
 */
#include "replay/GT03DHistoryMapVC.h"

#include "replay/ReplayFigures.h"
#include "service/records/CarFix.h"

namespace tracker {

GT03DHistoryMapVC::GT03DHistoryMapVC()
    : ReplayScreen(Twin{"history_pause.png", "选择回放的日期不能超过今天", "设备列表前天回放", true}) {}

void GT03DHistoryMapVC::takeDevice() {
    isFlag_ = true;
}

void GT03DHistoryMapVC::centerMap(const Track& track) {
    // Each track starts as a freshly loaded screen would.
    isFlag_ = true;
    // Lurk state is cleared for each track and set again by any lurk point met below.
    setLurk(false);
    TrackRegion region;
    std::vector<platform::Coordinate> vertices;
    const std::size_t n = track.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Car& point = track[i];
        const auto fix = CarFix::of(point);
        const auto tag = static_cast<std::int64_t>(i);
        const auto type = point.view(Car::type);
        if (type == "实时GPS") {
            if (fix) vertices.push_back(*fix);
        } else if (type == "实时基站") {
            if (fix) addMarker(*fix, "70-lbs", "运动", tag);
        } else if (type == "潜伏GPS" || type == "潜伏基站") {
            std::string subtitle = type == "潜伏GPS" ? "GPS" : "LBS";
            if (i == 0) subtitle = "起点";
            else if (i == n - 1) subtitle = "终点";
            if (fix) addMarker(*fix, hourText(point), subtitle, tag);
            setLurk(true);
            // A lurk point that closes a track of two or more points ends the track itself.
            // targetMethod runs here, and clearing isFlag_ keeps the common end marker below from
            // being added for this point.
            if (i != 0 && i == n - 1) {
                targetMethod();
                isFlag_ = false;
            }
        }
        if (isFlag_) {
            if (i == 0) {
                if (fix) addMarker(*fix, std::nullopt, "起点", 0);
                if (n >= 2) drawMovingMarker(0);
                if (n < 2 && fix) mapView()->setCenterCoordinate(*fix, true);
                else if (point3Annotation()) mapView()->setCenterCoordinate(point3Annotation()->coordinate(), true);
            } else if (i == n - 1) {
                if (fix) addMarker(*fix, std::nullopt, "终点", tag);
                targetMethod();
            }
        }
        if (fix) region.widen(*fix);
    }
    finishDrawing(region, vertices);
}

// Example: a gpstime whose text after the first space is 07:45 gives minute 465 and the text "7".
// A missing or unreadable time gives no image name.
std::optional<std::string> GT03DHistoryMapVC::hourText(const Car& point) {
    const auto minute = ReplayFigures::minuteOfDay(point.view(Car::gpstime).value_or(std::string_view()));
    if (!minute) return std::nullopt;
    return std::to_string(*minute / 60);
}

}  // namespace tracker
