#include "replay/HistoryVC.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "service/records/CarFix.h"
#include "util/ServiceSettings.h"
#include "util/SystemUtil.h"

namespace tracker {

HistoryVC::HistoryVC()
    : ReplayScreen(Twin{"history_choose.png", "选择回放的日期不能超过几天", "前天回放", false}) {}

void HistoryVC::takeDevice() {
    std::weak_ptr<HistoryVC> weak = weakSelf<HistoryVC>();
    novbtn_ = platform::notificationCenter().observe("novbtn", [weak](const platform::Notification&) {
        if (auto me = weak.lock()) me->notice();
    });
    if (!tabBarController()) return;
    handOver_ = ContainerHandOver::of(*this);
    if (handOver_.car) setCar(handOver_.car);
    setTitle("历史回放");
    setBoundsFlag(1);
}

void HistoryVC::notice() {
    // The notification names no container: only the shown replay tab of the container on top answers.
    if (isShownTabOfTopContainer()) getPlaybackTime();
}

bool HistoryVC::isShownTabOfTopContainer() const {
    auto container = tabBarController();
    if (!container || container->selectedViewController().get() != this) return false;
    auto nav = container->navigationController();
    return !nav || nav->topViewController() == container;
}

void HistoryVC::centerMap(const Track& track) {
    TrackRegion region;
    std::vector<platform::Coordinate> vertices;
    const std::size_t n = track.size();
    // Times of the service, on its clock; the zone is looked up once for the whole track.
    const auto offset = ServiceSettings::serviceZoneOffset();
    const auto timeOf = [offset](const Car& point, Car::Field field) {
        return SystemUtil::serviceDateFromString(point.view(field).value_or(std::string_view()), offset);
    };
    // Each time is parsed once: the next point's serves the following step too. The points of
    // one answer share their report time, read again only when its text changes.
    std::optional<SystemUtil::Date> gpsTime;
    if (n > 0) gpsTime = timeOf(track[0], Car::gpstime);
    std::optional<std::string> reportedText;
    std::optional<SystemUtil::Date> reported;
    for (std::size_t i = 0; i < n; ++i) {
        const Car& point = track[i];
        const auto fix = CarFix::of(point);
        if (fix) region.widen(*fix);
        std::optional<SystemUtil::Date> nextTime;
        if (i + 1 < n) {
            nextTime = timeOf(track[i + 1], Car::gpstime);
            if (fix && gpsTime && nextTime) {
                const auto stopped = std::chrono::duration_cast<std::chrono::seconds>(*nextTime - *gpsTime).count();
                const auto nowtime = point.view(Car::nowtime).value_or(std::string_view());
                if (!reportedText || *reportedText != nowtime) {
                    reportedText = std::string(nowtime);
                    reported = timeOf(point, Car::nowtime);
                }
                if (stopped > 300 && reported && *reported - *gpsTime > std::chrono::seconds(900)) {
                    auto pin = std::make_shared<platform::map::PointAnnotation>(*fix);
                    pin->setTitle("停留时间:" + SystemUtil::gettime(stopped));
                    // The stop's own span: from this fix to the next.
                    pin->setSubtitle(point.get(Car::gpstime).value_or(std::string()) + " -- " +
                                     track[i + 1].get(Car::gpstime).value_or(std::string()));
                    mapView()->addAnnotation(pin);
                }
            }
        }
        gpsTime = nextTime;
        const auto type = point.view(Car::type);
        if (fix && type == "实时GPS") vertices.push_back(*fix);
        if (fix && type == "实时基站") addMarker(*fix, std::nullopt, "LBS");
        if (i == 0) {
            if (fix) addMarker(*fix, std::nullopt, "起点");
            if (n < 2) {
                if (fix) mapView()->setCenterCoordinate(*fix, true);
            } else {
                drawMovingMarker(0);
            }
        } else if (i == n - 1) {
            if (fix) addMarker(*fix, std::nullopt, "终点");
            targetMethod();
        }
    }
    finishDrawing(region, vertices);
}

}  // namespace tracker
