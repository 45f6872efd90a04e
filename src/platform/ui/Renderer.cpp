#include "platform/ui/Renderer.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cairo.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewDrawings.h"

namespace platform::ui {

namespace {

// Below this a view counts as transparent, as touches see it.
constexpr double kInvisibleAlpha = 0.01;
// A control that takes no touches shows faded.
constexpr double kDisabledAlpha = 0.4;

// The class name without its namespaces.
std::string kindName(const View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

// Shows where a view of an unknown kind is and what it is.
void drawUnknownKind(Canvas& canvas, const View& view) {
    const Rect bounds = view.bounds();
    const Color ink = Color::rgb255(142, 142, 147);
    canvas.stroke(bounds, ink, 1);
    canvas.line({0, 0}, {bounds.width, bounds.height}, Color::rgb255(142, 142, 147, 0.3), 1);
    canvas.line({bounds.width, 0}, {0, bounds.height}, Color::rgb255(142, 142, 147, 0.3), 1);
    canvas.text(kindName(view), Font::system(12), ink, {2, 0, bounds.width - 4, bounds.height}, TextAlignment::Center);
}

bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

// While its refresh header is out (pulled far enough, or loading) a scroll view holds its content
// down by the header's height, so the header shows above it.
double heldDown(const ScrollView& scroll) {
    const auto& header = scroll.pullToRefreshView();
    if (!header || header->isHidden() || header->state() == PullToRefreshView::State::Stopped) return 0;
    return header->frame().height;
}

double opacity(const View& view) {
    const auto* control = dynamic_cast<const Control*>(&view);
    return control && !control->isEnabled() ? view.alpha() * kDisabledAlpha : view.alpha();
}

void drawSubviews(View& view, Canvas& canvas) {
    auto* scroll = dynamic_cast<ScrollView*>(&view);
    Rect visible = view.bounds();
    if (scroll) {
        // A scroll view always clips: its content runs past its frame.
        canvas.clip(visible);
        const Point offset{scroll->contentOffset().x, scroll->contentOffset().y - heldDown(*scroll)};
        canvas.translate(-offset.x, -offset.y);
        visible.x = offset.x;
        visible.y = offset.y;
    }
    const bool clips = scroll || view.clipsToBounds();
    // A copy: laying a table out runs screen code, which may change the tree.
    const auto subviews = view.subviews();
    for (const auto& child : subviews) {
        if (clips && !intersects(child->frame(), visible)) continue;
        Renderer::draw(*child, canvas);
    }
}

}  // namespace

std::optional<Image> Renderer::picture(View& view, double scale) {
    const Size size = view.frame().size();
    if (!std::isfinite(scale) || scale <= 0 || !std::isfinite(size.width) || !std::isfinite(size.height)) {
        return std::nullopt;
    }
    const int width = static_cast<int>(std::ceil(size.width * scale));
    const int height = static_cast<int>(std::ceil(size.height * scale));
    return Image::painted(width, height, scale, [&view](cairo_t* cr) {
        Canvas canvas(cr);
        canvas.translate(-view.frame().x, -view.frame().y);
        draw(view, canvas);
    });
}

void Renderer::draw(View& view, Canvas& canvas) {
    if (view.isHidden() || view.alpha() < kInvisibleAlpha) return;
    cairo_t* cr = canvas.context();
    canvas.save();
    canvas.translate(view.frame().x, view.frame().y);
    const double shownAlpha = opacity(view);
    const bool translucent = shownAlpha < 1;
    if (translucent) cairo_push_group(cr);

    const Rect bounds = view.bounds();
    const double radius = view.cornerRadius();
    if (view.clipsToBounds()) canvas.clip(bounds, radius);
    if (const auto& background = view.backgroundColor()) canvas.fill(bounds, *background, radius);
    canvas.save();
    const bool known = ViewDrawings::shared().draw(canvas, view);
    // A view of a kind of its own made of subviews (a card, a cell) shows through them; only a
    // bare one is marked, so that a kind the toolkit cannot draw is seen.
    if (!known && typeid(view) != typeid(View) && view.subviews().empty()) drawUnknownKind(canvas, view);
    canvas.restore();
    canvas.save();
    drawSubviews(view, canvas);
    canvas.restore();
    // A border without a colour is black, as on the phone.
    if (view.borderWidth() > 0) canvas.stroke(bounds, view.borderColor().value_or(Color::black()), view.borderWidth(), radius);

    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, shownAlpha);
    }
    canvas.restore();
}

}  // namespace platform::ui
