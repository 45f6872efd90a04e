/*
 * Builds the kit's pin view with the standard pin size.
 */
#include "platform/map/PinAnnotationView.h"

namespace platform::map {

PinAnnotationView::PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    // The frame starts at the origin; the map places the view at its annotation's point.
    setFrame({0, 0, kStandardPinSize.width, kStandardPinSize.height});
}

}  // namespace platform::map
