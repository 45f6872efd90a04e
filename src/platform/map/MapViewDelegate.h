#pragma once

#include <memory>

namespace platform::map {

class Annotation;
class AnnotationView;
class MapView;
class Overlay;
class OverlayView;

// What the map asks of and tells its screen. The map is passed first, as the sender.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // Asked whenever an annotation is added; none gives the kit's standard pin.
    virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView& /*map*/, const std::shared_ptr<Annotation>& /*a*/) {
        return nullptr;
    }
    // Asked whenever an overlay is added; none leaves the overlay undrawn.
    virtual std::shared_ptr<OverlayView> viewForOverlay(MapView& /*map*/, const std::shared_ptr<Overlay>& /*o*/) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView& /*map*/, const std::shared_ptr<AnnotationView>& /*view*/) {}
    virtual void didDeselectAnnotationView(MapView& /*map*/, const std::shared_ptr<AnnotationView>& /*view*/) {}
};

}  // namespace platform::map
