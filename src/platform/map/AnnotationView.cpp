#include "platform/map/AnnotationView.h"

#include <mutex>
#include <set>

#include "platform/map/MapDrawing.h"
#include "platform/map/MapView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageStore.h"

namespace platform::map {

namespace {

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
    addGestureRecognizer(std::make_shared<ui::GestureRecognizer>(ui::GestureRecognizer::Kind::Tap, [](ui::GestureRecognizer& g) {
        auto* view = static_cast<AnnotationView*>(g.view());
        if (auto* map = view ? view->mapView() : nullptr) map->selectAnnotation(view->annotation());
    }));
}

MapView* AnnotationView::mapView() const { return dynamic_cast<MapView*>(superview()); }

void AnnotationView::setImageNamed(const std::optional<std::string>& name) {
    const auto& store = ui::ImageStore::shared();
    imageName_ = name ? store.imageNamed(*name) : std::nullopt;
    image_ = imageName_ ? store.image(*imageName_) : std::nullopt;
    if (!image_) imageName_.reset();
    resize(image_ ? image_->size() : sizeWithoutImage());
}

void AnnotationView::setImage(ui::Image image, std::string name) {
    resize(image.size());
    image_ = std::move(image);
    imageName_ = std::move(name);
}

void AnnotationView::setCenterOffset(ui::Point offset) {
    centerOffset_ = offset;
    if (auto* map = mapView()) map->place(*this);
}

void AnnotationView::resize(ui::Size size) {
    const auto c = center();
    setFrame({0, 0, size.width, size.height});
    setCenter(c);
}

}  // namespace platform::map
