/*
 * Builds the small bubble by handing its fixed 200 x 120 size to the base constructor.
 */
#include "tracking/CallOutGAnnotationView.h"

namespace tracker {

CallOutGAnnotationView::CallOutGAnnotationView(std::shared_ptr<platform::map::Annotation> annotation, std::string reuseIdentifier)
    : CallOutBubbleView(std::move(annotation), std::move(reuseIdentifier), kSize) {}

}  // namespace tracker
