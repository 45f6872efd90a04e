#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Observation.h"
#include "platform/map/MapView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "service/form/GpsApiClient.h"
#include "service/records/Car.h"
#include "shared/CustomPointAnnotation.h"
#include "shared/DeviceRecord.h"
#include "shared/ValueRecord.h"
#include "tracking/CalloutMapAnnotation.h"

namespace tracker {

class CallOutMAnnotationView;

// Shows several devices at once on one map: asks once for each device's state and, when every
// request has ended, draws the devices that answered and fits the map around them. A snapshot:
// nothing is asked again while the screen lives.
class MonitorVC : public platform::ui::ViewController,
                  public platform::map::MapViewDelegate {
public:
    static constexpr int kFirstFixAlertTag = 11001;
    // Degrees added to the markers' extent on each side of the fitted region.
    static constexpr double kRegionMargin = 0.018;

    // Keeps its own copy of the list, so the opener may change its own afterwards.
    explicit MonitorVC(std::vector<std::shared_ptr<Car>> moitorCars);
    const std::vector<std::shared_ptr<Car>>& moitorCars() const { return monitorArr_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getMonitorCars();
    void getInfoRefresh(const std::string& sn);
    // Draws one marker per record with a fix; fits the region on the first drawing only.
    void centerMap(const std::vector<std::shared_ptr<Car>>& records);
    static void saveDormancy(const std::string& text);

    const std::vector<std::shared_ptr<Car>>& dataArr() const { return dataArr_; }
    const std::shared_ptr<platform::map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<CalloutMapAnnotation>& calloutMapAnnotation() const { return calloutMapAnnotation_; }
    std::int64_t num() const { return num_; }
    // The markers on the map, each with the record it was drawn from.
    const std::vector<std::pair<std::shared_ptr<CustomPointAnnotation>, std::shared_ptr<Car>>>& markers() const {
        return markers_;
    }

    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    void didSelectAnnotationView(platform::map::MapView& map,
                                 const std::shared_ptr<platform::map::AnnotationView>& view) override;
    void didDeselectAnnotationView(platform::map::MapView& map,
                                   const std::shared_ptr<platform::map::AnnotationView>& view) override;

private:
    std::shared_ptr<MonitorVC> self();
    void answered(const GpsEnvelope& envelope, RecordTicket asked);
    // From now on the marker of `record` shows its device as the device's record has it.
    void follow(const std::shared_ptr<CustomPointAnnotation>& marker, const std::shared_ptr<Car>& record);
    // An open callout of `marker` shows what the marker holds now.
    void redrawCallout(const CustomPointAnnotation& marker);
    void requestEnded();
    std::shared_ptr<Car> recordOf(const platform::map::Annotation& marker) const;
    std::shared_ptr<platform::map::AnnotationView> markerView(const std::shared_ptr<platform::map::Annotation>& marker);
    std::shared_ptr<platform::map::AnnotationView> calloutView(platform::map::MapView& map,
                                                               const std::shared_ptr<CalloutMapAnnotation>& anchor);
    void fillCallout(CallOutMAnnotationView& bubble, const CalloutMapAnnotation& anchor);
    void removeCallout();
    void showFirstFixHint();

    std::vector<std::shared_ptr<Car>> monitorArr_;
    std::vector<std::shared_ptr<Car>> dataArr_;
    std::size_t pending_ = 0;
    std::shared_ptr<platform::map::MapView> mapView_;
    std::vector<std::pair<std::shared_ptr<CustomPointAnnotation>, std::shared_ptr<Car>>> markers_;
    std::shared_ptr<CalloutMapAnnotation> calloutMapAnnotation_;
    std::int64_t num_ = 0;
    std::weak_ptr<platform::ui::AlertView> firstFixHint_;
    std::vector<platform::Observation> deviceWatches_;
    // The records of the devices watched, by sn: what their reads brought stays known.
    std::map<std::string, std::shared_ptr<DeviceRecord>, std::less<>> devices_;
};

}  // namespace tracker
