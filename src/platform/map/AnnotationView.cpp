/*
 * Builds annotation views and keeps their image, size and place in step. The constructor interns
 * the reuse identifier and registers the map drawings. Setting an image resizes the view around
 * its unchanged centre. A new centre offset asks the view's map to place it again. The selecting
 * tap is attached once, on the first call.
 */
#include "platform/map/AnnotationView.h"

#include <mutex>
#include <set>

#include "platform/map/MapDrawing.h"
#include "platform/map/MapView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageStore.h"

namespace platform::map {

namespace {

// Returns a pointer into a set that only grows, so the pointer stays valid. Equal texts give the
// same pointer, and the mutex serializes insertions.
const std::string* keptIdentifier(std::string identifier) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> kept;
    const std::lock_guard<std::mutex> guard(lock);
    return &*kept.insert(std::move(identifier)).first;
}

}  // namespace

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : reuseIdentifier_(keptIdentifier(std::move(reuseIdentifier))), annotation_(std::move(annotation)) {
    useMapDrawings();
}

void AnnotationView::prepareGestureRecognizers() {
    if (tapAttached_) return;
    tapAttached_ = true;
    addGestureRecognizer(std::make_shared<ui::GestureRecognizer>(ui::GestureRecognizer::Kind::Tap, [](ui::GestureRecognizer& g) {
        auto* view = static_cast<AnnotationView*>(g.view());
        // A view that is not on a map selects nothing.
        if (auto* map = view ? view->mapView() : nullptr) map->selectAnnotation(view->annotation());
    }));
}

MapView* AnnotationView::mapView() const { return dynamic_cast<MapView*>(superview()); }

void AnnotationView::setImageNamed(const std::optional<std::string>& name) {
    picture_ = name ? ui::ImageStore::shared().namedImage(*name) : nullptr;
    resize(picture_ ? picture_->image->size() : sizeWithoutImage());
}

void AnnotationView::setImage(ui::Image image, std::string name) {
    resize(image.size());
    picture_ = std::make_shared<const ui::NamedImage>(ui::NamedImage{std::move(name), std::move(image)});
}

const ui::NamedImage& AnnotationView::picture() const {
    static const ui::NamedImage kNone;
    // A view without a picture reads back the empty name and image of this shared static. This
    // lets the accessors return references.
    return picture_ ? *picture_ : kNone;
}

void AnnotationView::setCenterOffset(ui::Point offset) {
    centerOffset_ = offset;
    if (auto* map = mapView()) map->place(*this);
}

void AnnotationView::resize(ui::Size size) {
    // setFrame puts the origin at 0,0, so the centre is saved first and restored after. A view on
    // its annotation's point stays there when its size changes.
    const auto c = center();
    setFrame({0, 0, size.width, size.height});
    setCenter(c);
}

}  // namespace platform::map
