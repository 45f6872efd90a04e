#pragma once

#include "platform/map/AnnotationView.h"

namespace platform::map {

// The kit's pin: the standard pin while it has no image of its own. The map also makes one for
// an annotation its delegate gives no view.
class PinAnnotationView : public AnnotationView {
public:
    static constexpr ui::Size kStandardPinSize{32, 39};

    PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

    std::string_view kind() const override { return "pin"; }

protected:
    ui::Size sizeWithoutImage() const override { return kStandardPinSize; }
};

}  // namespace platform::map
