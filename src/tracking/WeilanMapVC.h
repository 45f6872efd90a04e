#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/map/Circle.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"
#include "service/form/GpsApiClient.h"
#include "service/records/Car.h"
#include "service/records/WeiLan.h"
#include "shared/CustomPointAnnotation.h"
#include "platform/core/Observation.h"
#include "shared/DeviceFence.h"
#include "shared/DeviceRecord.h"
#include "shared/ValueRecord.h"

namespace tracker {

// Edits a device's circular geofence: reads the stored fence, resizes it with the slider and the
// one-metre buttons, pins it to the device on reset, and saves it with the device's fence alarm
// (with the device's raw position read live when the record given lacks it). A save waits for any
// other save of the device's fence on its way, and the editor starts from such a save; of the
// saves made meanwhile only the last tells its outcome. The radius
// and the centre are records: an opening read that answers after the user moved one of them
// leaves that one as the user set it.
class WeilanMapVC : public platform::ui::ViewController, public platform::map::MapViewDelegate {
public:
    static constexpr long kDefaultRadius = 600;
    static constexpr long kMinRadius = 300;
    static constexpr long kMaxRadius = 5000;
    static constexpr int kMinusTag = 100;
    static constexpr int kPlusTag = 101;

    // A position as the service stores it, sent by a save.
    struct RawCentre {
        std::string latitude;
        std::string longitude;
        bool operator==(const RawCentre&) const = default;
    };
    // The stored fence's centre: where it is drawn, and what a save sends (none when the fence
    // carries no raw position).
    struct StoredCentre {
        platform::Coordinate shown;
        std::optional<RawCentre> raw;
        bool operator==(const StoredCentre&) const = default;
    };

    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void judgewl();
    void initWeilan();
    void updateWeiLan();
    void adjustRadius(const platform::ui::Button& button);
    void resetWeiLan();
    void zoomLevel(long radius);
    void saveWeilan();
    void pop();

    // A fence worth drawing and saving: a non-zero centre and a non-zero radius.
    static bool isUsable(const WeiLan& fence);
    // The zoom level of the radius's band; none for 200 to 299 m, which no band covers.
    static std::optional<double> zoomFor(long radius);

    long radius() const { return radius_.value(); }
    const std::optional<WeiLan>& weilan() const { return weilan_; }
    const std::shared_ptr<platform::map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<platform::map::Circle>& circle() const { return circle_; }
    const std::shared_ptr<platform::ui::Label>& radiusLabel() const { return radiusLabel_; }
    const std::shared_ptr<platform::ui::Slider>& slider() const { return slider_; }

    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;

private:
    std::shared_ptr<WeilanMapVC> self();
    void buildBarButtons();
    double zoomFitting(long radius) const;
    void readAnswer(const GpsEnvelope& envelope, RecordTicket asked);
    // A save of the fence as the user made it: the shape, the device's `t_id`, and the alarm code
    // of the fence as read, sent while nothing else told the alarm.
    struct FenceSave {
        FenceShape shape;
        std::string tId;
        std::string readAco;
    };
    // Sends `save` with the device's fence alarm as it stands now; `done` once its answer or
    // failure is in. The screen, where it still lives, hears the outcome.
    static void sendFence(const std::shared_ptr<WeilanMapVC>& screen, const std::shared_ptr<DeviceFence>& fence,
                          const FenceSave& save, SaveSequence::Done done);
    // The answer to the save of `shape` sent at `sent` with the alarm code `aco`.
    static void saveAnswer(const std::shared_ptr<WeilanMapVC>& screen, DeviceFence& fence, const GpsEnvelope& envelope,
                           const FenceShape& shape, RecordTicket sent, const std::string& aco);
    // The device's live record, for its raw position when the record given has none; the save
    // goes on once it is known, with the values the editor shows then.
    void readLiveRecord();
    void liveRecordAnswer(const GpsEnvelope& envelope);
    platform::Coordinate deviceCentre() const;
    // The stored fence's centre while it is the centre, else the device.
    platform::Coordinate fenceCentre() const;
    void drawCircle(platform::Coordinate centre);
    void showRadius();
    void showTitle();

    std::shared_ptr<Car> car_;
    std::shared_ptr<Car> liveCar_;
    ValueRecord<long> radius_{kDefaultRadius};
    // The stored fence's centre; none centres the fence on the device: no usable fence is stored,
    // or the user reset it there.
    ValueRecord<std::optional<StoredCentre>> centre_;
    std::optional<std::string> resultstr_;
    // The fence as read; its code `aco` goes with a save while nothing else told the alarm.
    std::optional<WeiLan> weilan_;
    // The device, whose name is the title, and its fence: the alarm, which the command screen
    // switches too, and the order of its saves.
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    std::shared_ptr<DeviceFence> fence_;
    // A save waits for the live record: another tap adds nothing to it.
    bool readingLive_ = false;
    std::shared_ptr<platform::map::MapView> mapView_;
    std::shared_ptr<platform::map::Circle> circle_;
    std::shared_ptr<CustomPointAnnotation> deviceMarker_;
    std::shared_ptr<platform::ui::Label> radiusLabel_;
    std::shared_ptr<platform::ui::Slider> slider_;
};

}  // namespace tracker
