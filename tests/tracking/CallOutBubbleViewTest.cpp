/*
 * Tests the three callout bubble views against one table of their sizes, content frames and
 * placement around the anchor. The first test puts each bubble on a map through a delegate that
 * hands back the prepared view, and checks that its frame follows the anchor's screen point. The
 * fixtures install an image store over a temporary folder that holds a painted pattern file.
 * drawInContext is then checked pixel by pixel on a cairo surface that Canvas reads back. The last
 * test runs without a fixture against the shared store, where the pattern has no file, and expects
 * a single flat colour.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/map/MapView.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Renderer.h"
#include "tracking/CallOutAnnotationView.h"
#include "tracking/CallOutGAnnotationView.h"
#include "tracking/CallOutMAnnotationView.h"
#include "tracking/CalloutMapAnnotation.h"
#include "support/TempFolder.h"

namespace tracker {
namespace {

using platform::map::Annotation;
using platform::ui::Color;
using platform::ui::ImageStore;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

using MakeBubble = std::function<std::shared_ptr<CallOutBubbleView>(std::shared_ptr<Annotation>)>;

// Wraps a bubble type's constructor as a MakeBubble, so the table can build any of the three with
// the same reuse identifier, "calloutview", which the first test checks.
template <class Bubble>
MakeBubble maker() {
    return [](std::shared_ptr<Annotation> a) { return std::make_shared<Bubble>(std::move(a), "calloutview"); };
}

// One row per bubble type: its own frame size, its content view's frame inside it, and its frame
// relative to the anchor once it is on a map.
struct BubbleCase {
    const char* name;
    MakeBubble make;
    Size size;
    Rect content;
    // What the bubble covers around its anchor's screen point; its arrow tip is at the middle
    // of the bottom edge.
    Rect aroundAnchor;
};

// Each content frame is inset 5 on the left and top and 10 on the right and bottom, e.g. 250 − 15
// = 235 wide. Each aroundAnchor starts half a width left, e.g. −125 for 250. Its bottom edge sits
// above the anchor by 5, 25 and 30 (−175 + 170 = −5).
const BubbleCase kBubbles[] = {
    {"CallOutAnnotationView", maker<CallOutAnnotationView>(), {250, 170}, {5, 5, 235, 155}, {-125, -175, 250, 170}},
    {"CallOutMAnnotationView", maker<CallOutMAnnotationView>(), {240, 130}, {5, 5, 225, 115}, {-120, -155, 240, 130}},
    {"CallOutGAnnotationView", maker<CallOutGAnnotationView>(), {200, 120}, {5, 5, 185, 105}, {-100, -150, 200, 120}},
};

using platform::map::MapView;

// Returns the same preset view for every annotation, so the map shows exactly the bubble under
// test.
class OneViewDelegate : public platform::map::MapViewDelegate {
public:
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) override {
        return view;
    }
    std::shared_ptr<platform::map::AnnotationView> view;
};

// Off the map, every bubble's frame starts at the origin and has centerOffset (0, −90), whatever
// its size; the second half checks where the map puts the frame.
TEST(CallOutBubbleViewTest, EachSizeStandsAboveItsAnchorWithItsContentInset) {
    for (const auto& c : kBubbles) {
        SCOPED_TRACE(c.name);
        auto anchor = std::make_shared<CalloutMapAnnotation>(22.54, 113.95);
        auto bubble = c.make(anchor);
        EXPECT_EQ(bubble->frame(), (Rect{0, 0, c.size.width, c.size.height}));
        EXPECT_EQ(bubble->centerOffset(), (Point{0, -90}));
        EXPECT_FALSE(bubble->canShowCallout());
        EXPECT_EQ(bubble->backgroundColor(), Color::clear());
        EXPECT_EQ(bubble->reuseIdentifier(), "calloutview");
        ASSERT_NE(bubble->contentView(), nullptr);
        EXPECT_EQ(bubble->contentView()->frame(), c.content);
        EXPECT_EQ(bubble->contentView()->backgroundColor(), Color::clear());
        // The content view must be a direct subview of the bubble itself.
        EXPECT_EQ(bubble->contentView()->superview(), bubble.get());

        auto map = std::make_shared<MapView>(Rect{0, 0, 320, 504});
        auto delegate = std::make_shared<OneViewDelegate>();
        delegate->view = bubble;
        // The delegate is set before the annotation is added, and the assert below checks that the
        // map took the delegate's view for it.
        map->setDelegate(delegate);
        map->setCenterCoordinate({22.5, 113.9});
        map->setZoomLevel(12);
        map->addAnnotation(anchor);
        ASSERT_EQ(map->viewForAnnotation(*anchor), bubble);
        // If the anchor converts to (160, 252), the first bubble's expected frame is (35, 77, 250,
        // 170).
        const Point at = map->convertCoordinate(anchor->coordinate());
        const Rect& r = c.aroundAnchor;
        EXPECT_EQ(bubble->frame(), (Rect{at.x + r.x, at.y + r.y, r.width, r.height}));
    }
}

// A drawing surface the size of a bubble, clear until the bubble draws on it.
class Canvas {
public:
    // An ARGB32 surface whose size is truncated to whole pixels; the destructor frees the context
    // before its surface.
    explicit Canvas(Size size)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                              static_cast<int>(size.height))),
          cr_(cairo_create(surface_)) {}
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // Copies are deleted because two copies would each destroy the same cairo objects.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* context() const { return cr_; }
    // The pixel as "#RRGGBB" or "#RRGGBBAA", not premultiplied; "clear" when fully transparent.
    std::string pixel(double x, double y) const {
        // Flushing makes pending drawing reach the surface data before it is read.
        cairo_surface_flush(surface_);
        // Coordinates are truncated to whole pixels, and each row is found through the stride, not
        // the width.
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + static_cast<int>(y) * cairo_image_surface_get_stride(surface_);
        std::uint32_t value = 0;
        // Reads one native 32-bit pixel; in cairo's ARGB32, alpha is the top byte, followed by
        // red, green and blue.
        std::memcpy(&value, row + static_cast<int>(x) * 4, sizeof value);
        const double alpha = static_cast<double>(value >> 24) / 255;
        if (alpha == 0) return "clear";
        // cairo stores premultiplied colour, so each channel is divided by alpha: a pixel stored
        // as 0x80800000 gives alpha 128/255 and red (128/255) / (128/255) = 1.
        auto channel = [&](int shift) { return static_cast<double>((value >> shift) & 0xFF) / 255 / alpha; };
        return Color::rgb(channel(16), channel(8), channel(0), alpha).describe();
    }

private:
    // Owned by Canvas, which creates and destroys both.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A store whose callout pattern is a file of its own, painted by the test.
class PatternFileTest : public ::testing::Test {
protected:
    // Writes a manifest that names only the pattern, writes the subclass's pattern as a PNG under
    // images/, then installs a store over the folder; the ASSERT stops the test if the PNG cannot
    // be written.
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "images");
        std::ofstream(folder_ / "images.manifest") << CallOutBubbleView::kPatternImage << "\n";
        ASSERT_TRUE(pattern().writePng(folder_ / "images" / std::string(CallOutBubbleView::kPatternImage)));
        ImageStore::install(std::make_shared<ImageStore>(folder_));
    }
    // Installs nullptr in place of the fixture's store once the test ends.
    void TearDown() override { ImageStore::install(nullptr); }
    // Supplied by each subclass and written to disk in SetUp.
    virtual platform::ui::Image pattern() const = 0;

    const support::TempFolder scratch_;
    // Declared after scratch_ so that it is initialized after it; members are initialized in
    // declaration order, so swapping the two would bind to an unconstructed folder.
    const std::filesystem::path& folder_ = scratch_.path();
};

// One solid colour, so that the outline shows in every pixel.
class SolidPatternTest : public PatternFileTest {
protected:
    // A 4×4 tile of pure red.
    platform::ui::Image pattern() const override { return *platform::ui::Image::filled(4, 4, Color::rgb(1, 0, 0)); }
};

// Red above blue, red left of blue: where the tile starts shows.
class QuarteredPatternTest : public PatternFileTest {
protected:
    // An 8×6 blue tile with a red 3×2 block at its top left corner.
    platform::ui::Image pattern() const override {
        return *platform::ui::Image::painted(8, 6, 1, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0, 0, 1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_rectangle(cr, 0, 0, 3, 2);
            cairo_fill(cr);
        });
    }
};

// Rows 0 to h − 7 are the body, and the arrow takes the last six rows, narrowing downward. For the
// 250×170 bubble, row 163 is red at both edges, row 164 is clear at x = 0, and row 168 is red at x
// = 124 and 125.
TEST_F(SolidPatternTest, TheOutlineIsFilledAndBesideTheArrowStaysClear) {
    const std::string red = "#FF0000";
    for (const auto& c : kBubbles) {
        SCOPED_TRACE(c.name);
        auto bubble = c.make(std::make_shared<CalloutMapAnnotation>(0, 0));
        Canvas canvas(c.size);
        bubble->drawInContext(canvas.context());
        const double w = c.size.width;
        const double h = c.size.height;
        const double mid = w / 2;
        // Each probe pairs a point with its expected description and a label that is printed on
        // failure.
        const struct {
            Point at;
            std::string expected;
            const char* where;
        } pixels[] = {
            {{0, 0}, red, "top left corner: sharp"},
            {{w - 1, 0}, red, "top right corner"},
            {{0, h - 7}, red, "last row of the body, left"},
            {{w - 1, h - 7}, red, "last row of the body, right"},
            {{mid, h / 2}, red, "middle"},
            {{mid - 1, h - 2}, red, "tip column, left of the tip"},
            {{mid, h - 2}, red, "tip column, right of the tip"},
            {{0, h - 6}, "clear", "first row below the body"},
            {{0, h - 1}, "clear", "bottom left corner"},
            {{w - 1, h - 1}, "clear", "bottom right corner"},
            {{mid - 7, h - 3}, "clear", "left of the arrow"},
            {{mid + 6, h - 3}, "clear", "right of the arrow"},
            {{mid - 6, h - 5}, "clear", "just left of the arrow's slope"},
            {{mid + 5, h - 5}, "clear", "just right of the arrow's slope"},
            {{mid + 2, h - 1}, "clear", "beside the tip"},
        };
        for (const auto& p : pixels) EXPECT_EQ(canvas.pixel(p.at.x, p.at.y), p.expected) << p.where;
    }
}

// Renderer::picture at scale 1 must give the same result as drawInContext: red in the middle and
// zero alpha at the bottom left, beside the arrow.
TEST_F(SolidPatternTest, ThePictureOfTheScreenDrawsTheBubbleItself) {
    for (const auto& c : kBubbles) {
        SCOPED_TRACE(c.name);
        auto bubble = c.make(std::make_shared<CalloutMapAnnotation>(0, 0));
        const auto picture = platform::ui::Renderer::picture(*bubble, 1);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixel(static_cast<int>(c.size.width / 2), static_cast<int>(c.size.height / 2)).describe(),
                  Color::rgb(1, 0, 0).describe()) << "inside the outline";
        EXPECT_EQ(picture->pixel(0, static_cast<int>(c.size.height) - 1).alpha, 0) << "beside the arrow";
    }
}

// The tile's size is read back from the installed store, and each canvas pixel is compared with
// the tile pixel at (x mod pw, y mod ph). With an 8×6 tile, (20, 30) compares with (4, 0) and
// (141, 151) with (5, 1), so tiling is anchored at the bubble's (0, 0).
TEST_F(QuarteredPatternTest, ThePatternRepeatsFromTheTopLeftCorner) {
    const auto pattern = ImageStore::shared().image(CallOutBubbleView::kPatternImage);
    ASSERT_TRUE(pattern);
    const int pw = pattern->pixelWidth();
    const int ph = pattern->pixelHeight();
    auto bubble = std::make_shared<CallOutAnnotationView>(nullptr, "calloutview");
    Canvas canvas(CallOutAnnotationView::kSize);
    bubble->drawInContext(canvas.context());
    for (const Point p : {Point{20, 30}, Point{22, 31}, Point{20.0 + pw, 30}, Point{200, 100}, Point{141, 151}, Point{3, 2}}) {
        const auto expected = pattern->pixel(static_cast<int>(p.x) % pw, static_cast<int>(p.y) % ph);
        EXPECT_EQ(canvas.pixel(p.x, p.y), expected.describe()) << p.x << "," << p.y;
    }
}

// Runs against the shared store, so flatColorOf must report a placeholder colour for the pattern
// name.
TEST(CallOutBubbleViewTest, APatternWithoutAFileIsItsPlaceholdersColourWithoutItsName) {
    // Tiled, the placeholder's name would run across the texts the bubble holds.
    const auto flat = ImageStore::shared().flatColorOf(CallOutBubbleView::kPatternImage);
    ASSERT_TRUE(flat) << "the program's pattern has no file";
    for (const auto& c : kBubbles) {
        SCOPED_TRACE(c.name);
        auto bubble = c.make(std::make_shared<CalloutMapAnnotation>(0, 0));
        Canvas canvas(c.size);
        bubble->drawInContext(canvas.context());
        std::set<std::string> shades;
        // Only rows above the arrow are scanned, because the arrow's rows are partly clear.
        for (double y = 0; y < c.size.height - CallOutBubbleView::kArrowHeight; ++y) {
            for (double x = 0; x < c.size.width; ++x) shades.insert(canvas.pixel(x, y));
        }
        EXPECT_EQ(shades, std::set<std::string>{canvas.pixel(c.size.width / 2, c.size.height / 2)}) << "one colour";
        // The expected shade is drawn through a 1×1 image and read back the same way, so both
        // sides go through the same rounding.
        const Color drawn = platform::ui::Image::filled(1, 1, *flat)->pixel(0, 0);
        EXPECT_EQ(*shades.begin(), drawn.describe()) << "the placeholder's";
    }
}

}  // namespace
}  // namespace tracker
