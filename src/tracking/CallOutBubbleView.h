#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/map/AnnotationView.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace tracker {

// A device's information bubble on the map, in place of the kit's standard callout: a
// rectangle with a small arrow centred on its bottom edge, filled with the callout pattern,
// holding a content view (inset 5 points at the top and left, 10 at the right and bottom) into
// which the screen puts the device's texts and buttons. The classes of each size derive from it.
class CallOutBubbleView : public platform::map::AnnotationView {
public:
    static constexpr double kArrowWidth = 12;
    static constexpr double kArrowHeight = 6;
    static constexpr platform::ui::Point kCenterOffset{0, -90};
    static constexpr std::string_view kPatternImage = "callout_pattern.png";

    const std::shared_ptr<platform::ui::View>& contentView() const { return contentView_; }

    // Fills the outline with the pattern (flat when it is a placeholder); nothing is stroked and no shadow is cast, so the
    // context keeps whatever lies outside the outline. Without the pattern image nothing is drawn.
    void drawInContext(cairo_t* cr) const;
    // Adds the outline in the view's bounds to the context's path.
    void getDrawPath(cairo_t* cr) const;

    std::string_view kind() const override { return "callout"; }

protected:
    CallOutBubbleView(std::shared_ptr<platform::map::Annotation> annotation, std::string reuseIdentifier,
                      platform::ui::Size size);

private:
    std::shared_ptr<platform::ui::View> contentView_;
    // Loaded once per bubble: a bubble is drawn again and again while it is reused.
    std::optional<platform::ui::Image> pattern_;
    // A pattern without a file is its placeholder's colour: tiled, its name would run across the
    // texts the bubble holds.
    std::optional<platform::ui::Color> flatPattern_;
};

}  // namespace tracker
