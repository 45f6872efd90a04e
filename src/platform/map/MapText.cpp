/*
 * Turns a map into lines of text: a header with its type, zoom and centre, the phone's position
 * while it is shown, then each shown annotation view with indented lines for what its subviews
 * describe and its callout, and last one line per overlay. Coordinates always print with six
 * decimals; other numbers use %g, so 3.0 prints as 3.
 */
#include "platform/map/MapText.h"

#include <cstdio>

#include "platform/map/Circle.h"
#include "platform/map/MapView.h"
#include "platform/map/Polyline.h"
#include "platform/ui/DescribeScreen.h"

namespace platform::map {

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string coordinate(Coordinate c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f,%.6f", c.latitude, c.longitude);
    return buf;
}

// Any alpha above zero counts as shown here, so a nearly transparent view is still read out.
bool shown(const ui::View& v) { return !v.isHidden() && v.alpha() > 0; }

// The lines of what a view shows inside it, depth first, hidden parts left out.
void inside(const ui::View& view, const std::string& indent, std::vector<std::string>& out) {
    for (const auto& child : view.subviews()) {
        if (!shown(*child)) continue;
        // A child with no description adds no line but is still searched, so a described
        // grandchild inside a bare container appears, at the same indent, since the indent never
        // grows.
        if (auto line = ui::describeView(*child)) out.push_back(indent + *line);
        inside(*child, indent, out);
    }
}

std::string annotationLine(const AnnotationView& view) {
    std::string line = "  ";
    line += view.kind();
    line += ' ';
    line += coordinate(view.annotation()->coordinate());
    if (view.imageName()) line += " image " + *view.imageName();
    // The offset is written only when either axis differs from zero.
    if (view.centerOffset() != ui::Point{}) line += " offset " + number(view.centerOffset().x) + "," + number(view.centerOffset().y);
    if (auto title = view.annotation()->title()) line += " title " + *title;
    if (view.isSelected()) line += " [selected]";
    return line;
}

std::string overlayLine(const Overlay& overlay, const OverlayView* view) {
    std::string line = "  ";
    line += overlay.kind();
    if (auto* polyline = dynamic_cast<const Polyline*>(&overlay)) {
        line += ' ';
        line += std::to_string(polyline->pointCount());
        line += " points";
    } else if (auto* circle = dynamic_cast<const Circle*>(&overlay)) {
        line += ' ';
        line += coordinate(circle->coordinate());
        line += " radius ";
        line += number(circle->radius());
        line += " m";
    }
    // An overlay the delegate gave no view still gets its kind and shape, ended by "(no view)".
    if (!view) return line + ": (no view)";
    line += ": stroke " + (view->strokeColor() ? view->strokeColor()->describe() : "none");
    line += ", fill " + (view->fillColor() ? view->fillColor()->describe() : "none");
    return line + ", width " + number(view->lineWidth());
}

}  // namespace

std::vector<std::string> MapText::lines(const MapView& map) {
    std::vector<std::string> out;
    out.push_back(std::string("map: ") + (map.mapType() == MapType::Satellite ? "satellite" : "standard") + ", zoom " +
                  number(map.zoomLevel()) + ", centre " + coordinate(map.centerCoordinate()));
    if (map.showsUserLocation()) {
        const auto& me = map.userLocation();
        std::string line = "  me: ";
        line += me.location ? coordinate(*me.location) : "(no fix)";
        if (me.heading) line += " heading " + number(*me.heading);
        out.push_back(line);
    }
    for (const auto& annotation : map.annotations()) {
        auto view = map.viewForAnnotation(*annotation);
        // An annotation whose view is missing, hidden or transparent is left out with its contents
        // and callout.
        if (!view || !shown(*view)) continue;
        out.push_back(annotationLine(*view));
        inside(*view, "      ", out);
        // The callout needs a title, selection and a view that can show one; an empty subtitle is
        // dropped rather than printed after a bar.
        if (const auto title = annotation->title(); title && view->isSelected() && view->canShowCallout()) {
            const auto subtitle = annotation->subtitle();
            out.push_back("      callout: " + *title + (subtitle && !subtitle->empty() ? " | " + *subtitle : ""));
        }
    }
    for (const auto& overlay : map.overlays()) out.push_back(overlayLine(*overlay, map.viewForOverlay(*overlay).get()));
    return out;
}

}  // namespace platform::map
