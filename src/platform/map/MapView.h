#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/map/Annotation.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/LocationViewStyle.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/Overlay.h"
#include "platform/map/OverlayView.h"
#include "platform/map/Region.h"
#include "platform/map/UserLocation.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/View.h"

namespace platform::map {

enum class MapType { Standard, Satellite };
enum class UserTrackingMode { None, Heading, Follow, FollowWithHeading };

// The map: a view of the toolkit showing a region of the Web Mercator world at a zoom level
// (3 to 21, fractional), with annotations (each shown by an annotation view, a subview placed
// at its point) and overlays. Its delegate, held weakly, is asked for a view on every add and
// told of selection. A tap on an annotation's view selects it; a tap elsewhere on the map
// deselects, then runs the screen's tap recognisers. Made with std::make_shared.
class MapView : public ui::View, public ui::SelfDescribingView {
public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 21;
    static constexpr double kDefaultZoomLevel = 12;

    explicit MapView(ui::Rect frame = {});

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> d) { delegate_ = std::move(d); }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType t) { mapType_ = t; }

    // Region, zoom and centre, in the view's current size.
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double level);
    Coordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(Coordinate c, bool animated = false);
    CoordinateRegion region() const;
    // Centres on the region and takes the largest zoom level at which it fits the view.
    void setRegion(const CoordinateRegion& region, bool animated = false) { setRegion(region, {}, animated); }
    // The same within the part of the view the padding leaves (what lies over the map's edges):
    // the region's centre in the middle of that part, the largest zoom level at which it fits.
    void setRegion(const CoordinateRegion& region, ui::EdgeInsets padding, bool animated = false);
    ui::Point convertCoordinate(Coordinate c) const;
    Coordinate convertPoint(ui::Point p) const;

    // Annotations, in the order they were added. Adding one already on the map does nothing.
    void addAnnotation(const std::shared_ptr<Annotation>& a);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
    void removeAnnotation(const std::shared_ptr<Annotation>& a);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
    std::vector<std::shared_ptr<Annotation>> annotations() const;
    std::shared_ptr<AnnotationView> viewForAnnotation(const Annotation& a) const;
    // Spare views kept per identifier: a screen that makes a new view at every refresh instead
    // of taking one back must not make the pool grow for as long as it stays open.
    static constexpr std::size_t kMaxSpareViews = 32;
    // A view of a removed annotation kept for the identifier, or none; it leaves the pool.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(std::string_view reuseIdentifier);
    // Number of spare views kept for the identifier.
    std::size_t reusableViewCount(std::string_view reuseIdentifier) const;

    // Selection: one annotation at a time; each change is told to the delegate.
    void selectAnnotation(const std::shared_ptr<Annotation>& a, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<Annotation>& a, bool animated = false);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;

    // Overlays, in the order they were added.
    void addOverlay(const std::shared_ptr<Overlay>& o);
    void addOverlays(const std::vector<std::shared_ptr<Overlay>>& list);
    void removeOverlay(const std::shared_ptr<Overlay>& o);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& list);
    std::vector<std::shared_ptr<Overlay>> overlays() const;
    std::shared_ptr<OverlayView> viewForOverlay(const Overlay& o) const;

    // The screen's appearance notices.
    void viewWillAppear() { appeared_ = true; }
    void viewWillDisappear() { appeared_ = false; }
    bool isAppeared() const { return appeared_; }

    // The phone's position on the map.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool s) { showsUserLocation_ = s; }
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode m) { trackingMode_ = m; }
    void updateLocationView(const LocationViewStyle& s) { locationViewStyle_ = s; }
    const LocationViewStyle& locationViewStyle() const { return locationViewStyle_; }
    void updateLocationData(const UserLocation& l) { userLocation_ = l; }
    const UserLocation& userLocation() const { return userLocation_; }

    // The map as text (see MapText).
    std::vector<std::string> describeLines() const override;

protected:
    // The annotation views lie where their coordinates fall in the new size.
    void sizeDidChange() override { placeAll(); }

private:
    friend class AnnotationView;
    struct Placed {
        std::shared_ptr<Annotation> annotation;
        std::shared_ptr<AnnotationView> view;
        std::uint64_t order;
    };
    struct Drawn {
        std::shared_ptr<Overlay> overlay;
        std::shared_ptr<OverlayView> view;
    };

    const Placed* placed(const Annotation& a) const;
    void place(AnnotationView& view) const;
    void placeAll() const;
    void deselectCurrent();
    void tapEmptyMap();

    std::weak_ptr<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::Standard;
    double zoomLevel_ = kDefaultZoomLevel;
    Coordinate center_;
    // Keyed by annotation, so that taking one off (a replay does it at every step) does not
    // search thousands of markers; the order added is only needed to list them.
    std::unordered_map<const Annotation*, Placed> placed_;
    std::uint64_t nextOrder_ = 0;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>, std::less<>> reusable_;
    std::shared_ptr<Annotation> selected_;
    std::vector<Drawn> drawn_;
    bool appeared_ = false;
    bool showsUserLocation_ = false;
    UserTrackingMode trackingMode_ = UserTrackingMode::None;
    LocationViewStyle locationViewStyle_;
    UserLocation userLocation_;
};

}  // namespace platform::map
