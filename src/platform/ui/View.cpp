/*
 * Implements the view tree: each view keeps its frame, flags and parent pointer inline, and its
 * subviews, recognisers, looks and owning screen in an Extras block made only when first written.
 * Reads go through extras(), which falls back to one shared default block; writes go through
 * ownExtras(), which makes the block. Tree edits keep a child's back pointer and its parent's list
 * in step.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/Window.h"

namespace platform::ui {

View::View(Rect frame) : frame_(frame) {}

void View::setFrame(const Rect& frame) {
    // A pure move keeps the size, so sizeDidChange runs only when width or height differ, and
    // after frame_ is set so the hook reads the new size.
    const bool resized = frame.width != frame_.width || frame.height != frame_.height;
    frame_ = frame;
    if (resized) sizeDidChange();
}

const View::Extras& View::extras() const {
    // A view with no extras reads these shared defaults (no subviews, no colors) without
    // allocating.
    static const Extras kDefaults;
    return extras_ ? *extras_ : kDefaults;
}

View::Extras& View::ownExtras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

View::~View() {
    if (!extras_) return;
    // Children and recognisers may outlive this view; clearing their back pointers keeps them from
    // pointing at it once it is gone.
    for (auto& child : extras_->subviews) child->superview_ = nullptr;
    for (auto& g : extras_->gestures) g->view_ = nullptr;
}

const std::vector<std::shared_ptr<GestureRecognizer>>& View::gestureRecognizers() const {
    // Preparing only adds recognisers; the view itself is never made const.
    const_cast<View*>(this)->prepareGestureRecognizers();
    return extras().gestures;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    prepareGestureRecognizers();
    // Adding the same recogniser twice does nothing; one on another view is first taken off it, so
    // a recogniser is on one view at most.
    if (!g || g->view_ == this) return;
    if (g->view_) g->view_->removeGestureRecognizer(g);
    g->view_ = this;
    ownExtras().gestures.push_back(g);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    prepareGestureRecognizers();
    if (!g || g->view_ != this) return;
    g->view_ = nullptr;
    std::erase(extras_->gestures, g);
}

void View::setCenter(Point c) {
    // The size stays and the origin moves: a 100x40 view centred at (50,20) gets origin (0,0).
    frame_.x = c.x - frame_.width / 2;
    frame_.y = c.y - frame_.height / 2;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews().size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) return;
    auto keep = view;  // removing from the old parent may drop the last other reference
    if (keep->superview_) keep->superview_->detach(keep.get());
    auto& subviews = ownExtras().subviews;
    // The index is clamped after any detach, which is what lets addSubview re-append a current
    // child: with three subviews the index is 3, detaching leaves two, and the view goes last.
    index = std::min(index, subviews.size());
    subviews.insert(subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = this;
}

void View::removeFromSuperview() {
    if (superview_) superview_->detach(this);
}

void View::detach(View* child) {
    // From the back: the views taken off most often are the ones added last.
    if (!extras_) return;
    auto& subviews = extras_->subviews;
    auto back = std::find_if(subviews.rbegin(), subviews.rend(), [child](const auto& v) { return v.get() == child; });
    if (back == subviews.rend()) return;
    // A reverse iterator's base points one past its element, so prev gives the element to erase.
    auto it = std::prev(back.base());
    auto keep = *it;  // the child may be destroyed only after the list is consistent
    subviews.erase(it);
    keep->superview_ = nullptr;
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    // Re-adding a current child moves it last, drawn on top; views of other parents are ignored.
    if (view && view->superview_ == this) addSubview(view);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview_ == this) insertSubview(view, 0);
}

bool View::isDescendantOf(const View& other) const {
    // Starts at the view itself, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_) {
        if (v == &other) return true;
    }
    return false;
}

Window* View::window() const {
    const View* top = this;
    while (top->superview_) top = top->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // The tag defaults to 0, so viewWithTag(0) answers this view unless it set another tag.
    if (tag_ == tag) return weak_from_this().lock();
    for (const auto& child : subviews()) {
        if (auto found = child->viewWithTag(tag)) return found;
    }
    return nullptr;
}

bool View::endEditing(bool force) {
    if (isFirstResponder()) {
        return resignFirstResponderForcing(force);
    }
    // Copy: resigning may change the tree through delegate calls.
    auto children = subviews();
    for (const auto& child : children) {
        // Stops at the first child that keeps its responder, leaving later children untouched.
        if (!child->endEditing(force)) return false;
    }
    return true;
}

bool View::isVisibleInTree() const {
    for (const View* v = this; v; v = v->superview_) {
        if (v->hidden_ || v->alpha_ <= 0.01) return false;
    }
    return true;
}

}  // namespace platform::ui
