/*
 * Keeps the map's camera (centre and zoom), its annotations with their views, one selection and
 * the overlays, and keeps each annotation view centred on its coordinate. Every change of centre,
 * zoom or region ends in placeAll, and each added annotation is placed at once. Annotations are
 * keyed by address in placed_ with a rising order number, which gives annotations() its adding
 * order and lets removeAnnotations take the newest first. Views of removed annotations with a
 * reuse identifier go to a pool per identifier, up to kMaxSpareViews, for
 * dequeueReusableAnnotationView to hand back. Delegate calls may re-enter, so adding and selecting
 * check placed_ again after them.
 */
#include "platform/map/MapView.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/map/MapDrawing.h"
#include "platform/map/MapText.h"
#include "platform/map/PinAnnotationView.h"
#include "platform/map/WebMercator.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::map {

MapView::MapView(ui::Rect frame) : ui::View(frame) {
    useMapDrawings();
    // The kit's own recogniser comes first, so a screen's tap sees the selection already gone.
    addGestureRecognizer(std::make_shared<ui::GestureRecognizer>(ui::GestureRecognizer::Kind::Tap, [](ui::GestureRecognizer& g) {
        // A null view does nothing.
        if (auto* map = static_cast<MapView*>(g.view())) map->tapEmptyMap();
    }));
}

void MapView::setZoomLevel(double level) {
    // A level outside the bounds takes the nearest bound.
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    placeAll();
}

void MapView::setCenterCoordinate(Coordinate c, bool /*animated*/) {
    center_ = c;
    placeAll();
}

CoordinateRegion MapView::region() const { return WebMercator::regionForZoom(center_, zoomLevel_, frame().size()); }

void MapView::setRegion(const CoordinateRegion& region, ui::EdgeInsets padding, bool /*animated*/) {
    const ui::Size size = frame().size();
    // Padding wider than the view leaves a free part of zero size, never a negative one.
    const ui::Size free{std::max(size.width - padding.left - padding.right, 0.0),
                        std::max(size.height - padding.top - padding.bottom, 0.0)};
    zoomLevel_ = std::clamp(WebMercator::zoomForRegion(region, free), kMinZoomLevel, kMaxZoomLevel);
    center_ = region.center;
    // Uneven padding moves the free part's middle off the view's: the view's centre moves as far
    // the other way.
    const ui::Point shift{(padding.left - padding.right) / 2, (padding.top - padding.bottom) / 2};
    if (shift.x != 0 || shift.y != 0) {
        // Example: 40 points of padding on the left only gives shift.x 20; the new centre is the
        // coordinate 20 points left of the middle, which puts region.center 20 points right of it,
        // at the free part's middle (40 + (width - 40) / 2).
        center_ = WebMercator::coordinateForPoint({size.width / 2 - shift.x, size.height / 2 - shift.y}, region.center,
                                                  zoomLevel_, size);
    }
    placeAll();
}

ui::Point MapView::convertCoordinate(Coordinate c) const {
    return WebMercator::pointForCoordinate(c, center_, zoomLevel_, frame().size());
}

Coordinate MapView::convertPoint(ui::Point p) const {
    return WebMercator::coordinateForPoint(p, center_, zoomLevel_, frame().size());
}

const MapView::Placed* MapView::placed(const Annotation& a) const {
    auto it = placed_.find(&a);
    return it == placed_.end() ? nullptr : &it->second;
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& a) {
    // A null or already placed annotation is ignored, so adding one twice keeps one view.
    if (!a || placed(*a)) return;
    std::shared_ptr<AnnotationView> view;
    if (auto d = delegate()) view = d->viewForAnnotation(*this, a);
    if (placed(*a)) return;  // the delegate added it itself
    if (!view) view = std::make_shared<PinAnnotationView>(a, "");
    // Whatever view the delegate returned, pooled ones included, starts bound to this annotation
    // and unselected.
    view->setAnnotation(a);
    view->setSelected(false);
    addSubview(view);
    // nextOrder_ only grows, so each annotation gets a distinct order that later ones exceed.
    placed_.emplace(a.get(), Placed{a, view, nextOrder_++});
    place(*view);
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
    for (const auto& a : list) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& a) {
    if (!a) return;
    auto it = placed_.find(a.get());
    if (it == placed_.end()) return;
    // The view is moved out first, since erasing the entry drops the map's hold on it.
    auto view = std::move(it->second.view);
    placed_.erase(it);
    if (selected_ == a) selected_.reset();
    view->setSelected(false);
    view->removeFromSuperview();
    view->setAnnotation(nullptr);
    // A view without a reuse identifier is not pooled, nor is one that finds its pool full.
    if (view->reuseIdentifier().empty()) return;
    auto& pool = reusable_[view->reuseIdentifier()];
    if (pool.size() < kMaxSpareViews) pool.push_back(std::move(view));
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
    // Last added first: their views stand at the back of the subviews, where taking one off
    // neither searches nor moves the others, so clearing thousands of markers stays linear.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Annotation>>> shown;
    shown.reserve(list.size());
    for (const auto& a : list) {
        // A null or unplaced annotation is skipped; a duplicate is collected twice, but its second
        // removal finds nothing.
        if (const auto* p = a ? placed(*a) : nullptr) shown.emplace_back(p->order, a);
    }
    std::ranges::sort(shown, std::greater<>{}, &std::pair<std::uint64_t, std::shared_ptr<Annotation>>::first);
    for (const auto& entry : shown) removeAnnotation(entry.second);
}

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
    std::vector<const Placed*> inOrder;
    inOrder.reserve(placed_.size());
    for (const auto& [annotation, p] : placed_) inOrder.push_back(&p);
    // placed_ is keyed by address, so its own order says nothing; sorting by order gives adding
    // order.
    std::ranges::sort(inOrder, {}, &Placed::order);
    std::vector<std::shared_ptr<Annotation>> out;
    out.reserve(inOrder.size());
    for (const auto* p : inOrder) out.push_back(p->annotation);
    return out;
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const Annotation& a) const {
    const auto* p = placed(a);
    return p ? p->view : nullptr;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(std::string_view reuseIdentifier) {
    auto pool = reusable_.find(reuseIdentifier);
    if (pool == reusable_.end() || pool->second.empty()) return nullptr;
    // The most recently pooled view comes back first; the caller owns it from here.
    auto view = std::move(pool->second.back());
    pool->second.pop_back();
    return view;
}

std::size_t MapView::reusableViewCount(std::string_view reuseIdentifier) const {
    auto pool = reusable_.find(reuseIdentifier);
    return pool == reusable_.end() ? 0 : pool->second.size();
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& a, bool /*animated*/) {
    if (!a || selected_ == a) return;
    const auto* p = placed(*a);
    if (!p) return;
    // The view is held before deselecting, since the deselection report may remove the annotation
    // and erase the entry p points to.
    auto view = p->view;
    deselectCurrent();
    if (!placed(*a)) return;  // the deselection report took it off
    selected_ = a;
    // The old selection's deselection is reported before the new selection.
    view->setSelected(true);
    if (auto d = delegate()) d->didSelectAnnotationView(*this, view);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& a, bool /*animated*/) {
    if (a && selected_ == a) deselectCurrent();
}

void MapView::deselectCurrent() {
    if (!selected_) return;
    const auto* p = placed(*selected_);
    // selected_ is cleared before the report, so a select or deselect made from the delegate sees
    // nothing selected.
    selected_.reset();
    // A selection whose annotation is no longer placed is only cleared, with no report.
    if (!p) return;
    auto view = p->view;
    view->setSelected(false);
    if (auto d = delegate()) d->didDeselectAnnotationView(*this, view);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MapView::tapEmptyMap() { deselectCurrent(); }

void MapView::addOverlay(const std::shared_ptr<Overlay>& o) {
    // The same overlay pointer is added once; a delegate that gives no view stores a null view.
    if (!o || std::any_of(drawn_.begin(), drawn_.end(), [&](const Drawn& d) { return d.overlay == o; })) return;
    std::shared_ptr<OverlayView> view;
    if (auto d = delegate()) view = d->viewForOverlay(*this, o);
    drawn_.push_back({o, std::move(view)});
}

void MapView::addOverlays(const std::vector<std::shared_ptr<Overlay>>& list) {
    for (const auto& o : list) addOverlay(o);
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& o) {
    // Every entry holding this overlay goes; a null or unknown one changes nothing.
    std::erase_if(drawn_, [&](const Drawn& d) { return d.overlay == o; });
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& list) {
    for (const auto& o : list) removeOverlay(o);
}

std::vector<std::shared_ptr<Overlay>> MapView::overlays() const {
    std::vector<std::shared_ptr<Overlay>> out;
    out.reserve(drawn_.size());
    for (const auto& d : drawn_) out.push_back(d.overlay);
    return out;
}

std::shared_ptr<OverlayView> MapView::viewForOverlay(const Overlay& o) const {
    auto it = std::find_if(drawn_.begin(), drawn_.end(), [&](const Drawn& d) { return d.overlay.get() == &o; });
    return it == drawn_.end() ? nullptr : it->view;
}

std::vector<std::string> MapView::describeLines() const { return MapText::lines(*this); }

void MapView::place(AnnotationView& view) const {
    if (!view.annotation()) return;
    const auto point = convertCoordinate(view.annotation()->coordinate());
    // Example: a coordinate at (100, 200) with centerOffset (0, -10) centres the view at (100,
    // 190).
    view.setCenter({point.x + view.centerOffset().x, point.y + view.centerOffset().y});
}

void MapView::placeAll() const {
    for (const auto& [annotation, p] : placed_) place(*p.view);
}

}  // namespace platform::map
