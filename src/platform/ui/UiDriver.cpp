/*
 * Reads a window's view tree as a user would see it and acts on it as a user would. visibleViews
 * walks the tree in pre-order, bottom first, keeping the window, only the last presented screen,
 * and the views inside their clipped sight. Most lookups scan that list from its end, so the
 * topmost match wins. The cover checks (coverOver, reachablePart, unhiddenPart, hiderOver) compare
 * a view with the views after it in that list. Each action first checks that its target is in the
 * window, shown, touchable and not under a full-screen cover, then calls the view's user-side
 * method. The only state held is the window, and most queries rebuild the visible list on every
 * call.
 */
#include "platform/ui/UiDriver.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {

// A view at alpha 0.01 or below counts as not drawn, the same as hidden, and collect skips its
// whole subtree.
bool shown(const View& v) { return !v.isHidden() && v.alpha() > 0.01; }

// The comparisons are strict, so rects that only share an edge do not intersect: {0,0,10,10} and
// {10,0,5,5} give false.
bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

// Width and height are clamped at zero, so disjoint rects give an empty rect rather than a
// negative size: {0,0,10,10} with {20,0,5,5} gives x=20, width max(0, 10-20) = 0.
Rect intersection(const Rect& a, const Rect& b) {
    const double x = std::max(a.x, b.x);
    const double y = std::max(a.y, b.y);
    return {x, y, std::max(0.0, std::min(a.maxX(), b.maxX()) - x), std::max(0.0, std::min(a.maxY(), b.maxY()) - y)};
}

// A view draws what its frame holds where the window and the views that clip it let it show. A
// view without an area (a bare container) is taken as in sight where it stands.
bool inSight(const Rect& frame, const Rect& sight) {
    // With no area, only the origin point is tested, and a point on the sight's edges counts as
    // inside.
    if (frame.width <= 0 || frame.height <= 0) {
        return frame.x >= sight.x && frame.x <= sight.maxX() && frame.y >= sight.y && frame.y <= sight.maxY();
    }
    return intersects(frame, sight);
}

// A scroll view always clips: its content runs past its frame.
bool clips(const View& v) { return v.clipsToBounds() || dynamic_cast<const ScrollView*>(&v) != nullptr; }

// Pre-order, bottom first. `offset` places the view's frame in the window; `sight` is what the
// window and the views around it that clip let show. A pull-to-refresh header at rest sits above
// the content, out of sight.
void collect(const std::shared_ptr<View>& v, Point offset, const Rect& sight, std::vector<std::shared_ptr<View>>& out) {
    // A hidden or faded view drops out together with everything inside it.
    if (!shown(*v)) return;
    // The frame is moved from the parent's coordinates into the window's by adding the accumulated
    // offset.
    Rect frame{v->frame().x + offset.x, v->frame().y + offset.y, v->frame().width, v->frame().height};
    if (auto* pull = dynamic_cast<PullToRefreshView*>(v.get())) {
        // At rest (Stopped) the header and its children are left out entirely.
        if (pull->state() == PullToRefreshView::State::Stopped) return;
        // While it refreshes the table makes room for it at the top of its content.
        frame.y -= v->frame().y;
    }
    // The table lays out before its children are read, so the walk sees its subviews as the
    // pending layout leaves them.
    if (auto* table = dynamic_cast<TableView*>(v.get())) table->layoutIfNeeded();
    const bool seen = inSight(frame, sight);
    if (seen) out.push_back(v);
    // A view out of sight is not listed. Unless it clips, its children are still walked, because
    // they can stand outside their parent's frame.
    if (!seen && clips(*v)) return;
    // Children are placed relative to this view's origin, shifted back by a scroll view's content
    // offset. With a scroll view at y=100 and contentOffset.y=40, a child at frame y=60 lands at
    // window y=120.
    Point inner{frame.x, frame.y};
    if (auto* scroll = dynamic_cast<const ScrollView*>(v.get())) {
        inner.x -= scroll->contentOffset().x;
        inner.y -= scroll->contentOffset().y;
    }
    // A clipping view narrows the sight of everything inside it to the part of its frame that was
    // already in sight.
    const Rect innerSight = clips(*v) ? intersection(sight, frame) : sight;
    // The subviews are held in a local copy, so the loop does not walk the view's own list.
    auto children = v->subviews();
    for (const auto& child : children) collect(child, inner, innerSight, out);
}

// Touches reach a view when it and all its ancestors take them.
bool touchable(const View& v) {
    // The walk runs up to the root, where the superview is null. A single view with interaction
    // off anywhere on that path blocks touches.
    for (const View* u = &v; u; u = u->superview()) {
        if (!u->isUserInteractionEnabled()) return false;
    }
    return true;
}

template <class T>
std::shared_ptr<T> usable(const std::shared_ptr<View>& view, const UiDriver& driver) {
    // This gives null when the view is not a T, is outside the window, is not visible in the tree,
    // is not touchable, or lies under a full-screen cover.
    auto typed = std::dynamic_pointer_cast<T>(view);
    const Window* window = driver.window().get();
    if (!typed || !window || !typed->isDescendantOf(*window) || !typed->isVisibleInTree() || !touchable(*typed) ||
        driver.coverOver(*typed)) {
        return nullptr;
    }
    // This is a compile-time branch: only types derived from Control are also required to be
    // enabled.
    if constexpr (std::is_base_of_v<Control, T>) {
        if (!typed->isEnabled()) return nullptr;
    }
    return typed;
}

// The field a user types into: the view itself, or a search bar's field.
std::shared_ptr<View> entryOf(const std::shared_ptr<View>& view) {
    // A search bar is typed into through its inner text field. Any other view is returned as given
    // and is checked later by usable.
    if (auto bar = std::dynamic_pointer_cast<SearchBar>(view)) return bar->textField();
    return view;
}

// A label sits on a field's row when its middle is within the field's height, and left of the
// field when it starts further left. A toast or banner passing over the row labels nothing.
std::optional<std::string> labelAmong(const std::vector<std::shared_ptr<View>>& views, const View& field) {
    // The label and the field are compared in window coordinates, so their different parents do
    // not matter.
    const Rect at = UiDriver::frameInWindow(field);
    const View* layer = UiDriver::layerOf(field);
    const Label* nearest = nullptr;
    double nearestX = 0;
    for (const auto& v : views) {
        auto* label = dynamic_cast<const Label*>(v.get());
        // Only labels with text on the field's own layer count, which keeps an overlay on another
        // layer from naming the field.
        if (!label || label->text().empty() || UiDriver::layerOf(*label) != layer) continue;
        const Rect frame = UiDriver::frameInWindow(*label);
        const double middle = frame.y + frame.height / 2;
        // The label's middle must lie inclusively within the field's vertical span, and the label
        // must start strictly left of the field's x.
        if (middle < at.y || middle > at.y + at.height || frame.x >= at.x) continue;
        // Of the qualifying labels, the one starting furthest right wins, meaning the closest one
        // on the left. Labels at x=10 and x=40 before a field at x=100 give the one at x=40.
        if (!nearest || frame.x > nearestX) {
            nearest = label;
            nearestX = frame.x;
        }
    }
    if (!nearest) return std::nullopt;
    return nearest->text();
}

// The name matches a label that equals it, or one that is the name followed by a full-width "：" or
// an ASCII ":". For example, "Email" matches "Email:".
bool namesLabel(std::string_view name, std::string_view label) {
    if (name == label) return true;
    for (std::string_view colon : {"：", ":"}) {
        if (label.ends_with(colon) && label.substr(0, label.size() - colon.size()) == name) return true;
    }
    return false;
}

// What is left of the pieces where the cover does not lie, each cut into the bands above and
// below the cover and the parts beside it.
std::vector<Rect> uncovered(const std::vector<Rect>& pieces, const Rect& cover) {
    std::vector<Rect> out;
    for (const Rect& p : pieces) {
        // A piece the cover misses is kept whole.
        if (!intersects(p, cover)) {
            out.push_back(p);
            continue;
        }
        // The bands above and below span the piece's full width. The side parts take only the
        // height where the piece and cover overlap, so no two outputs overlap. Piece {0,0,100,100}
        // under cover {20,30,50,40} gives {0,0,100,30}, {0,70,100,30}, {0,30,20,40} and
        // {70,30,30,40}.
        if (cover.y > p.y) out.push_back({p.x, p.y, p.width, cover.y - p.y});
        if (cover.maxY() < p.maxY()) out.push_back({p.x, cover.maxY(), p.width, p.maxY() - cover.maxY()});
        const double top = std::max(p.y, cover.y);
        const double height = std::min(p.maxY(), cover.maxY()) - top;
        if (cover.x > p.x) out.push_back({p.x, top, cover.x - p.x, height});
        if (cover.maxX() < p.maxX()) out.push_back({cover.maxX(), top, p.maxX() - cover.maxX(), height});
    }
    return out;
}

// The search starts at the parent and returns the nearest enclosing table, or null when none holds
// the view.
TableView* enclosingTable(const View& v) {
    for (View* u = v.superview(); u; u = u->superview()) {
        if (auto* t = dynamic_cast<TableView*>(u)) return t;
    }
    return nullptr;
}

}  // namespace

// The window may be null; the members that read window_ check for that and then give empty
// results, null or false.
UiDriver::UiDriver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

// This gives the ancestor directly below the root: for window > screen > table > cell it is the
// screen. A view with no superview is its own layer.
const View* UiDriver::layerOf(const View& view) {
    const View* u = &view;
    while (u->superview() && u->superview()->superview()) u = u->superview();
    return u;
}

// Every ancestor's origin is added except the root's, so the window's own frame origin is not
// counted. Each scroll view on the way subtracts its content offset; the view's own offset is not
// applied.
Rect UiDriver::frameInWindow(const View& v) {
    Rect r = v.frame();
    for (const View* u = v.superview(); u && u->superview(); u = u->superview()) {
        r.x += u->frame().x;
        r.y += u->frame().y;
        if (auto* scroll = dynamic_cast<const ScrollView*>(u)) {
            r.x -= scroll->contentOffset().x;
            r.y -= scroll->contentOffset().y;
        }
    }
    return r;
}

// The frame in the window is cut to the window bounds and then to every clipping ancestor below
// the window. Nothing at all left gives nullopt.
std::optional<Rect> UiDriver::visiblePart(const View& v) const {
    if (!window_ || !v.isDescendantOf(*window_)) return std::nullopt;
    Rect part = intersection(frameInWindow(v), window_->bounds());
    for (const View* u = v.superview(); u && u->superview(); u = u->superview()) {
        if (clips(*u)) part = intersection(part, frameInWindow(*u));
    }
    if (part.width <= 0 || part.height <= 0) return std::nullopt;
    return part;
}

// Points outside the window bounds hit nothing, before the view list is built.
std::shared_ptr<View> UiDriver::hitTest(Point p) const {
    if (!window_ || !window_->bounds().contains(p)) return nullptr;
    auto views = visibleViews();
    // A view is reached only when the point lies in its frame and in every clipping ancestor's
    // frame, since the clipped parts of a view are not drawn.
    auto reaches = [p](const View& v) {
        if (!frameInWindow(v).contains(p)) return false;
        for (const View* u = v.superview(); u && u->superview(); u = u->superview()) {
            if (clips(*u) && !frameInWindow(*u).contains(p)) return false;
        }
        return true;
    };
    // Topmost first; a view that takes no touches lets them through to what lies under it.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        // The window itself never counts as a hit, and untouchable views are passed over so the
        // point falls through to what lies below them.
        if (*it != window_ && touchable(**it) && reaches(**it)) return *it;
    }
    return nullptr;
}

std::vector<std::shared_ptr<View>> UiDriver::visibleViews() const {
    std::vector<std::shared_ptr<View>> out;
    if (!window_ || !shown(*window_)) return out;
    // Of the screens in the window (the root's and those presented over it) only the last is seen.
    auto screens = window_->screenViews();
    // The window goes first, so it is the bottom of the list.
    out.push_back(window_);
    const Rect sight = window_->bounds();
    for (const auto& child : window_->subviews()) {
        const bool isScreen = std::find(screens.begin(), screens.end(), child) != screens.end();
        // Screens other than the last are skipped. Window children that are not screens, such as
        // overlays, are always walked. screens.back() is only read when the child was found among
        // the screens, so that list is not empty there.
        if (isScreen && child != screens.back()) continue;
        collect(child, {}, sight, out);
    }
    return out;
}

// This gives the topmost touchable view after the given one, outside its subtree, whose frame
// spans the whole window bounds. It is null when there is none or when the view is not in the
// visible list.
std::shared_ptr<View> UiDriver::coverOver(const View& view) const {
    if (!window_) return nullptr;
    auto views = visibleViews();
    auto at = std::find_if(views.begin(), views.end(), [&view](const auto& v) { return v.get() == &view; });
    if (at == views.end()) return nullptr;
    const Rect screen = window_->bounds();
    // Later in screen order and not inside the view is drawn above it.
    for (auto it = views.rbegin(); it.base() != at + 1; ++it) {
        const View& above = **it;
        if (above.isDescendantOf(view) || !touchable(above)) continue;
        const Rect r = frameInWindow(above);
        if (r.x <= screen.x && r.y <= screen.y && r.maxX() >= screen.maxX() && r.maxY() >= screen.maxY()) return *it;
    }
    return nullptr;
}

std::optional<Rect> UiDriver::reachablePart(const View& view, const View* within) const {
    // With no `within` given, the view itself is used, so its own subviews never count as covering
    // it.
    return reachablePart(view, within ? *within : view, visibleViews());
}

std::optional<Rect> UiDriver::reachablePart(const View& view, const View& within,
                                            const std::vector<std::shared_ptr<View>>& views) const {
    // Any touchable view catches touches where it shows, however it is drawn, so its whole visible
    // part counts as cover.
    return largestUncovered(view, within, views, [this](const View& above, const View&) -> std::optional<Rect> {
        if (!touchable(above)) return std::nullopt;
        return visiblePart(above);
    });
}

std::optional<Rect> UiDriver::unhiddenPart(const View& view, const View& within,
                                           const std::vector<std::shared_ptr<View>>& views) const {
    // Only views that hide the covered one by being drawn opaque count, each with the area it
    // draws.
    return largestUncovered(view, within, views, [this](const View& above, const View& covered) -> std::optional<Rect> {
        if (!hides(above, covered)) return std::nullopt;
        return drawnPart(above);
    });
}

// This gives the topmost opaque view on the same layer whose drawn area holds the middle of the
// view's visible part. Only that one point is tested.
std::shared_ptr<View> UiDriver::hiderOver(const View& view) const {
    const auto shows = visiblePart(view);
    if (!shows) return nullptr;
    const auto views = visibleViews();
    auto at = std::find_if(views.begin(), views.end(), [&view](const auto& v) { return v.get() == &view; });
    if (at == views.end()) return nullptr;
    const Point middle = shows->center();
    for (auto it = views.rbegin(); it.base() != at + 1; ++it) {
        const View& above = **it;
        if (above.isDescendantOf(view) || layerOf(above) != layerOf(view) || !hides(above, view)) continue;
        if (const auto part = drawnPart(above); part && part->contains(middle)) return *it;
    }
    return nullptr;
}

// The walk runs from `above` up through its ancestors, stopping at the first one that also holds
// `view`. Any translucent step yields false before the bar or background tests, so an opaque view
// inside a faded parent does not hide.
bool UiDriver::hides(const View& above, const View& view) {
    if (!touchable(above)) return false;
    // Drawn opaque by itself or by what holds it, short of what holds the view as well.
    for (const View* u = &above; u && !view.isDescendantOf(*u); u = u->superview()) {
        if (u->alpha() < 1) return false;
        // A navigation bar is drawn in its tint, whatever its background.
        if (dynamic_cast<const NavigationBar*>(u)) return true;
        if (const auto& colour = u->backgroundColor(); colour && colour->alpha >= 1) return true;
    }
    return false;
}

// This is the visible part, grown upward for a navigation bar. With a bar frame at y=20 and its
// visible part at y=20, the part moves up by 20 to y=0 and gains 20 in height.
std::optional<Rect> UiDriver::drawnPart(const View& view) const {
    auto part = visiblePart(view);
    // A navigation bar's background reaches up under the status bar above it.
    if (part && dynamic_cast<const NavigationBar*>(&view)) {
        // The growth is the smaller of the bar's frame y and the part's y, so the part never moves
        // above window y=0.
        const double above = std::min(view.frame().y, part->y);
        part->y -= above;
        part->height += above;
    }
    return part;
}

std::optional<Rect> UiDriver::largestUncovered(const View& view, const View& within,
                                               const std::vector<std::shared_ptr<View>>& views,
                                               const CoverArea& covers) const {
    const auto shows = visiblePart(view);
    auto at = std::find_if(views.begin(), views.end(), [&view](const auto& v) { return v.get() == &view; });
    // A view that is not visible or not in the list has no uncovered part.
    if (!shows || at == views.end()) return std::nullopt;
    // Overlays over the whole screen are told apart (coverOver): here only the screen's own views.
    const View* layer = layerOf(view);
    std::vector<Rect> pieces{*shows};
    // Later in screen order is drawn above.
    for (auto it = at + 1; it != views.end() && !pieces.empty(); ++it) {
        const View& above = **it;
        // Views inside `within` and views on other layers never cut the view.
        if (above.isDescendantOf(within) || layerOf(above) != layer) continue;
        // A cover has to reach the view's visible part before it cuts the pieces.
        if (const auto cover = covers(above, view); cover && intersects(*cover, *shows)) {
            pieces = uncovered(pieces, *cover);
        }
    }
    if (pieces.empty()) return std::nullopt;
    // The piece with the largest area is returned. On a tie, max_element keeps the earliest piece.
    return *std::max_element(pieces.begin(), pieces.end(),
                             [](const Rect& a, const Rect& b) { return a.width * a.height < b.width * b.height; });
}

std::shared_ptr<View> UiDriver::find(const std::function<bool(const View&)>& match) const {
    auto views = visibleViews();
    // Topmost first: later in screen order is drawn above, children above their parents.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        // Returns the first match from the top, or null when nothing visible matches.
        if (match(**it)) return *it;
    }
    return nullptr;
}

std::vector<std::shared_ptr<View>> UiDriver::findEvery(const std::function<bool(const View&)>& match) const {
    auto views = visibleViews();
    std::vector<std::shared_ptr<View>> out;
    // Every match is collected, topmost first.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (match(**it)) out.push_back(*it);
    }
    return out;
}

std::shared_ptr<View> UiDriver::findByTag(int tag) const {
    // Only visible views are searched; the topmost view with the tag wins.
    return find([tag](const View& v) { return v.tag() == tag; });
}

std::shared_ptr<View> UiDriver::findByIdentifier(std::string_view identifier) const {
    return find([identifier](const View& v) { return v.accessibilityIdentifier() == identifier; });
}

std::optional<std::string> UiDriver::shownText(const View& view) {
    // A field shows its text, or its placeholder while the text is empty.
    if (auto* label = dynamic_cast<const Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
    if (auto* field = dynamic_cast<const TextField*>(&view)) {
        if (!field->text().empty()) return field->text();
        return field->placeholder();
    }
    return std::nullopt;
}

std::shared_ptr<View> UiDriver::findByText(std::string_view text) const {
    return find([text](const View& v) { return showsText(v, text); });
}

bool UiDriver::showsText(const View& v, std::string_view text) {
    // A segmented control answers to any of its item titles.
    if (auto* seg = dynamic_cast<const SegmentedControl*>(&v)) {
        return std::find(seg->items().begin(), seg->items().end(), text) != seg->items().end();
    }
    if (auto t = shownText(v); t && *t == text) return true;
    // A field filled in keeps answering to its placeholder, as a script names it.
    auto* field = dynamic_cast<const TextField*>(&v);
    // A filled field matches its placeholder as well as its current text.
    return field && field->placeholder() == text;
}

std::shared_ptr<View> UiDriver::findByImage(std::string_view name) const {
    return find([name](const View& v) { return showsImage(v, name); });
}

bool UiDriver::showsImage(const View& v, std::string_view name) {
    // An image view needs an image set whose name equals the given one. A button matches by its
    // current image or its current background image.
    if (auto* image = dynamic_cast<const ImageView*>(&v)) return image->image() && *image->image() == name;
    if (auto* button = dynamic_cast<const Button*>(&v)) {
        auto img = button->currentImage();
        auto bg = button->currentBackgroundImage();
        return (img && *img == name) || (bg && *bg == name);
    }
    return false;
}

namespace {

// A blank is a button with tag 0, no accessibility identifier, no title or an empty one, and no
// image of either kind. Nothing else would let a script name it.
bool isBlank(const View& view) {
    const auto* button = dynamic_cast<const Button*>(&view);
    if (!button || view.tag() != 0 || view.accessibilityIdentifier()) return false;
    const auto title = button->currentTitle();
    return (!title || title->empty()) && !button->currentImage() && !button->currentBackgroundImage();
}

}  // namespace

std::vector<std::shared_ptr<View>> UiDriver::blanks() const {
    auto views = findEvery(isBlank);
    // Blanks are put in reading order. The sort is stable, so blanks at the same origin keep their
    // topmost-first order.
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return readsBefore(*a, *b); });
    return views;
}

std::optional<std::string> UiDriver::blankName(const View& view) const {
    if (!isBlank(view)) return std::nullopt;
    const auto views = blanks();
    const auto it = std::find_if(views.begin(), views.end(), [&view](const auto& v) { return v.get() == &view; });
    if (it == views.end()) return std::nullopt;
    // Numbering starts at 1, so the third blank in reading order is "<blank 3>". The numbers shift
    // whenever a blank appears or goes away.
    return "<blank " + std::to_string(it - views.begin() + 1) + ">";
}

std::shared_ptr<View> UiDriver::findBlank(std::string_view name) const {
    const auto views = blanks();
    for (std::size_t i = 0; i < views.size(); ++i) {
        // This is the inverse of blankName: the name is compared with each numbered name in
        // reading order.
        if (name == "<blank " + std::to_string(i + 1) + ">") return views[i];
    }
    return nullptr;
}

std::shared_ptr<View> UiDriver::findField(std::string_view name) const {
    // An empty name is refused up front; otherwise any empty field would match it by its text.
    if (name.empty()) return nullptr;
    const auto views = visibleViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* field = dynamic_cast<const TextField*>(it->get());
        if (!field) continue;
        // A field's text or placeholder is checked first, and then the label on its row, which may
        // end with a colon.
        if (field->text() == name || field->placeholder() == name) return *it;
        if (auto label = labelAmong(views, *field); label && namesLabel(name, *label)) return *it;
    }
    return nullptr;
}

std::optional<std::string> UiDriver::labelOf(const View& field) const { return labelAmong(visibleViews(), field); }

bool UiDriver::tap(const std::shared_ptr<View>& view) {
    // A view outside the window or not visible in the tree cannot be tapped.
    if (!view || !window_ || !view->isDescendantOf(*window_) || !view->isVisibleInTree()) return false;
    // A view that takes no touches lets them through to the view it sits in.
    std::shared_ptr<View> target = view;
    // The tap climbs to the nearest ancestor that takes touches. weak_from_this().lock() gives an
    // owning pointer, or null for a view not held by a shared_ptr, and null ends the climb.
    while (target && !target->isUserInteractionEnabled()) {
        target = target->superview() ? target->superview()->weak_from_this().lock() : nullptr;
    }
    // Even after the climb, a view with interaction off further up, or a full-screen cover, makes
    // the tap fail.
    if (!target || !touchable(*target) || coverOver(*target)) return false;
    // From the touched view upward, the first view that answers a tap handles it: a field, a
    // switch, a button, tap recognizers, then a table cell.
    for (auto u = target; u; u = u->superview() ? u->superview()->weak_from_this().lock() : nullptr) {
        if (auto* field = dynamic_cast<TextField*>(u.get())) return field->isEnabled() && field->becomeFirstResponder();
        if (auto* sw = dynamic_cast<Switch*>(u.get())) {
            if (!sw->isEnabled()) return false;
            sw->userToggle();
            return true;
        }
        if (auto* control = dynamic_cast<Control*>(u.get())) {
            if (!control->isEnabled()) return false;
            // A control other than a button refuses the tap instead of passing it upward.
            if (dynamic_cast<Button*>(control) == nullptr) return false;  // sliders and segments need a value
            // The steps mirror a press and release: highlight, TouchDown, unhighlight, then
            // TouchUpInside.
            control->setHighlighted(true);
            control->sendActions(ControlEvent::TouchDown);
            control->setHighlighted(false);
            control->sendActions(ControlEvent::TouchUpInside);
            return true;
        }
        bool recognised = false;
        // The recognizers are copied, so handlers that add or remove recognizers do not disturb
        // the loop. Every enabled tap recognizer on the same view fires.
        for (const auto& g : std::vector(u->gestureRecognizers())) {
            if (g->kind() == GestureRecognizer::Kind::Tap && g->isEnabled()) {
                g->recognize();
                recognised = true;
            }
        }
        if (recognised) return true;
        // A cell selects its row through the nearest enclosing table. The tap fails when there is
        // no such table or the table has no index path for the cell.
        if (auto* cell = dynamic_cast<TableViewCell*>(u.get())) {
            auto* table = enclosingTable(*cell);
            if (!table) return false;
            auto ip = table->indexPathForCell(*cell);
            return ip && table->userSelectRow(*ip);
        }
    }
    return false;
}

bool UiDriver::longPress(const std::shared_ptr<View>& view) {
    if (!view || !window_ || !view->isDescendantOf(*window_) || !view->isVisibleInTree() || !touchable(*view) ||
        coverOver(*view)) {
        return false;
    }
    // Only the first enabled long-press recognizer, on the view or its nearest ancestor that has
    // one, fires.
    for (View* u = view.get(); u; u = u->superview()) {
        for (const auto& g : std::vector(u->gestureRecognizers())) {
            if (g->kind() == GestureRecognizer::Kind::LongPress && g->isEnabled()) {
                g->recognize();
                return true;
            }
        }
    }
    return false;
}

void UiDriver::tapBackground() {
    // The top controller receives touchesBegan only when nothing covers its view.
    if (auto top = topViewController(); top && !coverOver(*top->view())) top->touchesBegan();
}

// The back button, or else a control on the left of the bar. A null result makes tap return false.
bool UiDriver::pressBack() { return tap(barLeftControl()); }

std::shared_ptr<View> UiDriver::barLeftControl() const {
    auto nav = navigationController();
    if (!nav) return nullptr;
    const auto& bar = nav->navigationBar();
    // The bar's back button is preferred. Otherwise the first control inside the bar in
    // bottom-first visible order whose centre is on the left is used.
    if (auto back = bar->backButton()) return back;
    const auto views = visibleViews();
    for (const auto& v : views) {
        if (v.get() != bar.get() && v->isDescendantOf(*bar) && dynamic_cast<Control*>(v.get()) && onLeftOfBar(*v, *bar)) {
            return v;
        }
    }
    return nullptr;
}

// The item's frame is in its superview's coordinates and is compared with half the bar's width. On
// a bar 375 wide, an item centred at x=30 is on the left.
bool UiDriver::onLeftOfBar(const View& item, const View& bar) { return item.frame().center().x < bar.frame().width / 2; }

bool UiDriver::typeText(const std::shared_ptr<View>& view, const std::string& text) {
    auto field = usable<TextField>(entryOf(view), *this);
    // The field must accept becoming first responder before it takes text. It resigns afterwards
    // whether or not the edit was accepted.
    if (!field || !field->becomeFirstResponder()) return false;
    const bool accepted = field->userEdit(text);
    field->resignFirstResponder();
    return accepted;
}

bool UiDriver::pressReturn(const std::shared_ptr<View>& view) {
    auto field = usable<TextField>(entryOf(view), *this);
    if (!field || !field->becomeFirstResponder()) return false;
    // The field stays first responder after return is pressed.
    field->userPressReturn();
    return true;
}

bool UiDriver::toggleSwitch(const std::shared_ptr<View>& view) {
    auto sw = usable<Switch>(view, *this);
    if (!sw) return false;
    // The switch flips by the user path, with the same checks as any usable control.
    sw->userToggle();
    return true;
}

bool UiDriver::moveSlider(const std::shared_ptr<View>& view, double value) {
    auto slider = usable<Slider>(view, *this);
    if (!slider) return false;
    // The value is passed on unchecked; range handling is left to the slider.
    slider->userMove(value);
    return true;
}

bool UiDriver::chooseSegment(const std::shared_ptr<View>& view, int index) {
    auto seg = usable<SegmentedControl>(view, *this);
    // Indices outside 0 to numberOfSegments-1 are refused before any change.
    if (!seg || index < 0 || index >= seg->numberOfSegments()) return false;
    seg->userSelectSegment(index);
    return true;
}

bool UiDriver::pickRow(const std::shared_ptr<View>& view, int row, int component) {
    auto picker = usable<PickerView>(view, *this);
    // The row is checked against its component's row count; the component itself is passed on as
    // given.
    if (!picker || row < 0 || row >= picker->numberOfRowsInComponent(component)) return false;
    picker->userSelectRow(row, component);
    return true;
}

bool UiDriver::pickDate(const std::shared_ptr<View>& view, DatePicker::Date date) {
    auto picker = usable<DatePicker>(view, *this);
    if (!picker) return false;
    // The date is handed to the picker through its user-side method once the picker passes usable.
    picker->userPick(date);
    return true;
}

std::shared_ptr<View> UiDriver::doneButtonOf(const View& picker) const {
    const auto views = visibleViews();
    auto doneIn = [&views](const View& around) -> std::shared_ptr<View> {
        for (const auto& v : views) {
            auto* button = dynamic_cast<const Button*>(v.get());
            // The title is compared exactly with "完成", and the button must be inside `around`.
            if (button && button->currentTitle() == "完成" && v->isDescendantOf(around)) return v;
        }
        return nullptr;
    };
    // A picker standing in for a field's keyboard has its buttons on the field's accessory bar.
    if (auto field = firstResponder(); field && field->inputView().get() == &picker && field->inputAccessoryView()) {
        if (auto done = doneIn(*field->inputAccessoryView())) return done;
    }
    // Up to the screen the picker is on: a 完成 elsewhere in the window belongs to something else.
    for (const View* around = &picker; around && around != window_.get(); around = around->superview()) {
        if (auto done = doneIn(*around)) return done;
    }
    return nullptr;
}

std::shared_ptr<TableView> UiDriver::tableOrTop(std::shared_ptr<TableView> table) const {
    // With no table given, first<TableView>() picks one; either way the table must pass usable.
    if (!table) table = first<TableView>();
    return usable<TableView>(table, *this);
}

bool UiDriver::selectRow(IndexPath ip, std::shared_ptr<TableView> table) {
    // The cell may be null after scrolling, and tap then returns false.
    return tap(scrollRowIntoView(ip, std::move(table)));
}

std::shared_ptr<TableViewCell> UiDriver::scrollRowIntoView(IndexPath ip, std::shared_ptr<TableView> table,
                                                           TableViewScrollPosition position) {
    table = tableOrTop(std::move(table));
    if (!table) return nullptr;
    // Scrolling comes before the cell lookup, so the row's cell exists once it is in view.
    table->scrollToRowAtIndexPath(ip, position);
    return table->cellForRowAtIndexPath(ip);
}

bool UiDriver::selectRowWithText(std::string_view text) {
    const auto rows = rowsShowing(text);
    // The first row in reading order is tapped.
    return !rows.empty() && tap(rows.front());
}

std::vector<std::shared_ptr<TableViewCell>> UiDriver::rowsShowing(std::string_view text) const {
    std::vector<std::shared_ptr<TableViewCell>> rows;
    // Each text match is kept only when the view lies inside a cell. The nearest enclosing cell is
    // taken, and the break stops the climb there.
    for (const auto& v : visibleViews()) {
        auto t = shownText(*v);
        if (!t || *t != text) continue;
        for (View* u = v->superview(); u; u = u->superview()) {
            if (auto* cell = dynamic_cast<TableViewCell*>(u)) {
                // shared_from_this gives an owning pointer to the cell found by the dynamic_cast.
                // Rows that show the text in several views are listed once.
                auto held = std::static_pointer_cast<TableViewCell>(cell->shared_from_this());
                if (std::find(rows.begin(), rows.end(), held) == rows.end()) rows.push_back(std::move(held));
                break;
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return readsBefore(*a, *b); });
    return rows;
}

std::vector<UiDriver::TableRow> UiDriver::tableRowsShowing(std::string_view text) {
    auto tables = findAll<TableView>();
    std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return readsBefore(*a, *b); });
    std::vector<TableRow> rows;
    for (const auto& table : tables) {
        // The tables are taken in reading order, and unusable ones are skipped.
        if (!usable<TableView>(table, *this)) continue;
        const Point kept = table->contentOffset();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                const IndexPath ip{section, row};
                // Every row is scrolled into view in turn, so rows far down the content are read
                // too. This moves the table until its offset is restored below.
                table->scrollToRowAtIndexPath(ip);
                const auto cell = table->cellForRowAtIndexPath(ip);
                const auto sight = visiblePart(*table);
                if (!cell || !sight) continue;
                const Rect at = frameInWindow(*cell);
                std::vector<std::shared_ptr<View>> shown;
                // The offset is chosen so that adding the cell's frame places it at its window
                // position, at.x and at.y. The cell's views are then clipped to the table's
                // visible part.
                collect(cell, {at.x - cell->frame().x, at.y - cell->frame().y}, *sight, shown);
                std::optional<TableRow> found;
                for (const auto& view : shown) {
                    const auto seen = shownText(*view);
                    // A row counts when any shown text contains the given text. showsWhole records
                    // whether any of those texts equals it exactly.
                    if (!seen || seen->find(text) == std::string::npos) continue;
                    if (!found) found = TableRow{table, ip};
                    found->showsWhole = found->showsWhole || *seen == text;
                }
                if (found) rows.push_back(*found);
            }
        }
        // The offset kept before the scan is put back, and the table lays out again.
        if (table->contentOffset() != kept) table->setContentOffset(kept);
        table->layoutIfNeeded();
    }
    return rows;
}

bool UiDriver::readsBefore(const View& a, const View& b) {
    const Rect ra = frameInWindow(a);
    const Rect rb = frameInWindow(b);
    // Top to bottom, then left to right. The y values are compared exactly, so items one point
    // apart are ordered by y alone.
    return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
}

bool UiDriver::pullToRefresh(std::shared_ptr<TableView> table) {
    table = tableOrTop(std::move(table));
    // The table needs a pull-to-refresh view and scrolling enabled; the pull and the release are
    // then sent in that order.
    if (!table || !table->pullToRefreshView() || !table->isScrollEnabled()) return false;
    auto pull = table->pullToRefreshView();
    pull->userPull();
    pull->userRelease();
    return true;
}

bool UiDriver::loadMore(std::shared_ptr<TableView> table) {
    table = tableOrTop(std::move(table));
    // This is refused while a load is already running, so a second call does not start another.
    if (!table || !table->showsInfiniteScrolling() || table->infiniteScrollingView()->isLoading()) return false;
    table->infiniteScrollingView()->userReachBottom();
    return true;
}

std::shared_ptr<ViewController> UiDriver::topViewController() const {
    // The window decides which controller is on top.
    return window_ ? window_->topViewController() : nullptr;
}

std::shared_ptr<NavigationController> UiDriver::navigationController() const {
    auto vc = window_ ? window_->rootViewController() : nullptr;
    // The search starts at the root and follows the selected tab or the presented controller until
    // it reaches a navigation controller, or null.
    while (vc) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) return nav;
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) {
            vc = tabs->selectedViewController();
        } else {
            vc = vc->presentedViewController();
        }
    }
    return nullptr;
}

std::vector<std::string> UiDriver::navigationStack() const {
    std::vector<std::string> out;
    if (auto nav = navigationController()) {
        // The names follow the controller's own order of its view controllers.
        for (const auto& vc : nav->viewControllers()) out.push_back(vc->className());
    }
    return out;
}

std::optional<std::string> UiDriver::title() const {
    // Only a shown navigation bar is read: its title first, then the first text inside the top
    // item's title view.
    if (auto nav = navigationController(); nav && !nav->isNavigationBarHidden()) {
        const auto& bar = nav->navigationBar();
        if (bar->shownTitle()) return bar->shownTitle();
        if (auto top = nav->topViewController(); top && top->navigationItem().titleView()) {
            std::vector<std::shared_ptr<View>> views;
            // Read as the bar lays it out: nothing of it is clipped away.
            constexpr double kEverywhere = 1e9;
            // The very large sight keeps every view in the title view in sight, so nothing of it
            // is clipped away.
            collect(top->navigationItem().titleView(), {}, {-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere},
                    views);
            for (const auto& v : views) {
                if (auto t = shownText(*v)) return t;
            }
        }
    }
    auto top = topViewController();
    // Without a readable bar title, the top controller's title is used, or nullopt when there is
    // no controller.
    return top ? top->title() : std::nullopt;
}

std::vector<std::string> UiDriver::visibleTexts() const {
    std::vector<std::string> out;
    for (const auto& v : visibleViews()) {
        if (auto* seg = dynamic_cast<const SegmentedControl*>(v.get())) {
            // A segmented control adds all its item titles in order.
            out.insert(out.end(), seg->items().begin(), seg->items().end());
            continue;
        }
        auto t = shownText(*v);
        if (!t || t->empty()) continue;
        auto* field = dynamic_cast<const TextField*>(v.get());
        // An empty text is skipped. A field with text gives its displayed text, which can differ
        // from its raw text; an empty field gives its placeholder.
        out.push_back(field && !field->text().empty() ? field->displayedText() : *t);
    }
    return out;
}

}  // namespace platform::ui
