/*
 * Checks Renderer::picture, which draws a view and its subviews into an Image at a given scale,
 * checked pixel by pixel with the PixelExpectations helpers. The cases cover backgrounds and
 * borders, pattern colours, hidden and faded views, text clipping and alignment, and the look of
 * the controls. They also cover tables at an offset and with a refresh header, disabled controls,
 * kinds with no drawing of their own, placeholders from the image store, and a window with an
 * alert over its screen.
 */
#include "platform/ui/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/ViewController.h"
#include "support/KeyWindowFixture.h"
#include "support/PixelExpectations.h"

namespace platform::ui {
namespace {

using support::countPixels;
using support::expectPixel;

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const Color kWhite = Color::rgb(1, 1, 1);

// A plain view with a background colour, the basic block of most scenes here.
std::shared_ptr<View> filledView(Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}


// Any pixel more than faintly opaque counts as drawn.
bool inked(const Color& c) { return c.alpha > 0.2; }

// Exact equality of every pixel, false at once when the sizes differ.
bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
        }
    }
    return true;
}

TEST(RendererTest, BackgroundInsideTheBorderAtEachScale) {
    // At both scales, the picture's pixel size is the root's points times the scale.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto root = std::make_shared<View>(Rect{0, 0, 40, 30});
        auto box = filledView({10, 5, 20, 20}, kRed);
        box->setBorderWidth(2);
        box->setBorderColor(kBlue);
        root->addSubview(box);

        const auto picture = Renderer::picture(*root, scale);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelWidth(), 40 * scale);
        EXPECT_EQ(picture->pixelHeight(), 30 * scale);
        auto at = [scale](double points) { return static_cast<int>(points * scale); };
        // The box spans 10 to 30 and 5 to 25, and its 2-point border covers 10 to 12 and 28 to 30.
        // So 10 and 29.5 are blue, while 13, 8 is already inside, and red.
        expectPixel(*picture, at(10), at(5), kBlue);
        expectPixel(*picture, at(29.5), at(24.5), kBlue);
        expectPixel(*picture, at(13), at(8), kRed);
        expectPixel(*picture, at(20), at(15), kRed);
        // 9 and 31 lie just outside the box, where the root is transparent.
        expectPixel(*picture, at(9), at(15), Color::clear());
        expectPixel(*picture, at(31), at(15), Color::clear());
    }
}

TEST(RendererTest, PatternBackgroundRepeatsItsImage) {
    const auto tile = ImageStore::shared().image("搜索.png");
    ASSERT_TRUE(tile);
    // The tile's width in points, so 2.5 tiles span the view.
    const int side = static_cast<int>(tile->size().width);
    auto view = filledView({0, 0, 2.5 * side, 20}, Color::pattern("搜索.png"));
    const auto picture = Renderer::picture(*view, 1);
    ASSERT_TRUE(picture);
    // x in the first and in the second tile samples the same column of the tile (x % side),
    // showing the pattern repeats from the view's origin.
    for (const int x : {side / 2, side + side / 2, 1, side + 1}) {
        expectPixel(*picture, x, 10, tile->pixel(x % side, 10));
    }
}

TEST(RendererTest, HiddenOrTransparentViewsHideTheirSubviews) {
    // Hidden and alpha 0 must both hide the red child and leave the white root.
    for (const bool hidden : {true, false}) {
        auto root = filledView({0, 0, 20, 20}, kWhite);
        auto parent = std::make_shared<View>(Rect{0, 0, 20, 20});
        parent->addSubview(filledView({5, 5, 10, 10}, kRed));
        root->addSubview(parent);
        if (hidden) {
            parent->setHidden(true);
        } else {
            parent->setAlpha(0);
        }
        const auto picture = Renderer::picture(*root, 1);
        ASSERT_TRUE(picture);
        expectPixel(*picture, 10, 10, kWhite);
    }
}

TEST(RendererTest, HalfAlphaHalvesTheColourOverItsBackground) {
    auto root = filledView({0, 0, 20, 20}, kWhite);
    auto half = filledView({0, 0, 20, 20}, kRed);
    half->addSubview(filledView({0, 0, 10, 20}, kBlue));
    half->setAlpha(0.5);
    root->addSubview(half);

    const auto picture = Renderer::picture(*root, 1);
    ASSERT_TRUE(picture);
    // Red at half alpha over white gives 1, 0.5, 0.5.
    expectPixel(*picture, 15, 10, Color::rgb(1, 0.5, 0.5));
    // The view and its subviews fade as one picture: the subview does not show its parent through.
    expectPixel(*picture, 5, 10, Color::rgb(0.5, 0.5, 1));
}

TEST(RendererTest, LabelTextStaysInsideItsFrame) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 60});
    // Sixteen W's at 20 points in a 40 x 8 frame: far too wide and too tall.
    auto label = std::make_shared<Label>(Rect{10, 20, 40, 8}, "WWWWWWWWWWWWWWWW");
    label->setFont(Font::system(20));
    root->addSubview(label);

    const auto picture = Renderer::picture(*root, 1);
    ASSERT_TRUE(picture);
    EXPECT_GT(countPixels(*picture, label->frame(), inked), 20) << "the text is drawn in the frame";
    const int all = countPixels(*picture, root->frame(), inked);
    // All the ink in the root lies in the label's frame.
    EXPECT_EQ(all, countPixels(*picture, label->frame(), inked)) << "a line taller and wider than the frame is cut";

    label->setFrame({10, 10, 80, 40});
    label->setTextAlignment(TextAlignment::Right);
    label->setText("W");
    const auto right = Renderer::picture(*root, 1);
    ASSERT_TRUE(right);
    // A single W fits in the right 30 points, and the left 50 stay empty.
    EXPECT_GT(countPixels(*right, {60, 10, 30, 40}, inked), 0);
    EXPECT_EQ(countPixels(*right, {10, 10, 50, 40}, inked), 0) << "aligned right";
}

TEST(RendererTest, ButtonTitleIsCentredInItsColourAndCutAtItsEdges) {
    auto root = std::make_shared<View>(Rect{0, 0, 200, 40});
    auto button = std::make_shared<Button>(Rect{50, 0, 100, 40});
    button->setTitleColor(kRed);
    root->addSubview(button);
    // Counts only red text pixels, so nothing else the button draws is counted.
    auto red = [](const Color& c) { return c.alpha > 0.5 && c.red > 0.5 && c.green < 0.5; };

    button->setTitle("OK");
    auto picture = Renderer::picture(*root, 1);
    ASSERT_TRUE(picture);
    const int left = countPixels(*picture, {50, 0, 50, 40}, red);
    const int right = countPixels(*picture, {100, 0, 50, 40}, red);
    EXPECT_GT(left, 0);
    // The two halves' counts must be within a quarter of their total of each other.
    EXPECT_NEAR(left, right, (left + right) / 4) << "centred";

    button->setTitle(std::string(60, 'W'));
    picture = Renderer::picture(*root, 1);
    ASSERT_TRUE(picture);
    EXPECT_GT(countPixels(*picture, {50, 0, 100, 40}, red), 0);
    // Sixty W's overflow, yet nothing is drawn outside the button's 50 to 150.
    EXPECT_EQ(countPixels(*picture, {0, 0, 50, 40}, inked) + countPixels(*picture, {150, 0, 50, 40}, inked), 0);
}

TEST(RendererTest, ControlsShowTheirValues) {
    const Color kGreen = Color::rgb(0, 1, 0);
    auto on = std::make_shared<Switch>(Rect{0, 0, 51, 31});
    on->setOnTintColor(kGreen);
    on->setOn(true);
    auto off = std::make_shared<Switch>(Rect{0, 0, 51, 31});
    off->setOnTintColor(kGreen);
    auto slider = std::make_shared<Slider>(Rect{0, 0, 228, 30});
    slider->setMinimumTrackTintColor(kRed);
    slider->setMaximumTrackTintColor(kBlue);
    slider->setValue(0.75);
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"一", "二"}, Rect{0, 0, 100, 30});
    segments->setTintColor(kBlue);
    segments->setSelectedSegmentIndex(1);

    // The on switch shows its tint at the left, the off one white. At 0.75, the thumb sits near
    // three quarters of 228, so 20 and 120 are on the red minimum track and 210 is on the blue
    // one. Segment 1 is the right half, so 55 is tinted and 45 is clear.
    const struct {
        std::shared_ptr<View> control;
        Point at;
        Color expected;
    } cases[] = {
        {on, {8, 15}, kGreen},       {off, {8, 15}, kWhite},      {slider, {20, 15}, kRed},
        {slider, {120, 15}, kRed},   {slider, {210, 15}, kBlue},  {segments, {55, 3}, kBlue},
        {segments, {45, 3}, Color::clear()},
    };
    for (const auto& c : cases) {
        const auto picture = Renderer::picture(*c.control, 1);
        ASSERT_TRUE(picture);
        expectPixel(*picture, static_cast<int>(c.at.x), static_cast<int>(c.at.y), c.expected);
    }
    auto date = std::make_shared<DatePicker>(Rect{0, 0, 320, 216});
    date->setDateFields({2016, 5, 12, 18, 30, 0});
    const auto picture = Renderer::picture(*date, 1);
    ASSERT_TRUE(picture);
    // 90 to 126 is the band about the middle, 108, of the 216-point wheels.
    EXPECT_GT(countPixels(*picture, {0, 90, 320, 36}, inked), 50) << "the date in the middle band";
}

// A thumb picture wider than the default knob keeps within the slider's frame at both ends of the
// range, so that it covers nothing beside the slider.
TEST(RendererTest, ASliderThumbPictureStaysWithinTheSlidersFrame) {
    const std::string thumb = "history_slider.png";
    const auto size = ImageStore::shared().image(thumb)->size();
    // Wider than the default knob, so an overhang past the frame would show.
    ASSERT_GT(size.width, 28) << "wider than the default knob";
    // The thumb's own colour, sampled in its middle column at row 8, to find it in the picture.
    const Color colour = ImageStore::shared().image(thumb)->pixel(static_cast<int>(size.width / 2), 8);
    auto root = filledView({0, 0, 320, size.height}, kWhite);
    auto slider = std::make_shared<Slider>(Rect{60, 0, 200, size.height});
    slider->setThumbImage(thumb);
    root->addSubview(slider);
    // Within 0.03 of the thumb colour, summed over the three channels.
    auto isThumb = [&](const Color& c) {
        return std::abs(c.red - colour.red) + std::abs(c.green - colour.green) + std::abs(c.blue - colour.blue) < 0.03;
    };
    for (const double value : {0.0, 1.0}) {
        SCOPED_TRACE(value);
        slider->setValue(value);
        const auto picture = Renderer::picture(*root, 1);
        ASSERT_TRUE(picture);
        // None of the thumb's colour in the 60 points on either side of the slider.
        EXPECT_EQ(countPixels(*picture, {0, 0, 60, size.height}, isThumb) +
                      countPixels(*picture, {260, 0, 60, size.height}, isThumb),
                  0);
        // At 0 the thumb starts at the slider's left edge, 60; at 1 it ends at the right edge,
        // 260.
        const Rect end{value == 0 ? 60 : 260 - size.width, 0, size.width, size.height};
        EXPECT_GT(countPixels(*picture, end, isThumb), 0) << "the thumb at the range's end";
    }
}

TEST(RendererTest, SecureFieldShowsNoTypedCharacter) {
    auto pictureOf = [](const std::string& text, bool secure) {
        auto field = std::make_shared<TextField>(Rect{0, 0, 120, 30});
        field->setSecureTextEntry(secure);
        field->setText(text);
        return Renderer::picture(*field, 1);
    };
    // Two different secure texts of three characters, then the first one in plain text.
    const auto typed = pictureOf("W1x", true);
    const auto other = pictureOf("i9m", true);
    const auto plain = pictureOf("W1x", false);
    ASSERT_TRUE(typed && other && plain);
    EXPECT_GT(countPixels(*typed, {0, 0, 120, 30}, inked), 0) << "dots are shown";
    // Different texts of equal length draw identically.
    EXPECT_TRUE(samePixels(*typed, *other)) << "only the number of characters shows";
    EXPECT_FALSE(samePixels(*typed, *plain));
}

TEST(RendererTest, KindWithoutDrawingShowsItsFrameAndName) {
    // A kind of View with no drawing of its own.
    class Gauge : public View {
    public:
        using View::View;
    };
    auto root = std::make_shared<View>(Rect{0, 0, 100, 40});
    root->addSubview(std::make_shared<Gauge>(Rect{0, 0, 100, 40}));
    const auto picture = Renderer::picture(*root, 1);
    ASSERT_TRUE(picture);
    // Ink at the left edge, halfway down, is the outline of its frame.
    EXPECT_TRUE(inked(picture->pixel(0, 20))) << "its frame";
    EXPECT_GT(countPixels(*picture, {20, 5, 60, 30}, inked), 30) << "its name";
}

// Rows of alternating colours, 44 points each.
class StripedRows : public TableViewDataSource {
public:
    // 30 rows, far more than a 100-point table shows.
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 30; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath ip) override {
        auto cell = std::make_shared<TableViewCell>();
        // Even rows red, odd rows blue.
        cell->setBackgroundColor(ip.row % 2 ? kBlue : kRed);
        return cell;
    }
};

TEST(RendererTest, TableShowsTheRowsAtItsOffset) {
    auto rows = std::make_shared<StripedRows>();
    auto table = std::make_shared<TableView>(Rect{0, 0, 100, 100});
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(rows);

    auto picture = Renderer::picture(*table, 1);
    ASSERT_TRUE(picture);
    // Row 0 spans 0 to 44 and row 1 spans 44 to 88, so 20 is red and 60 blue; scrolled by one row,
    // they swap.
    expectPixel(*picture, 50, 20, kRed);
    expectPixel(*picture, 50, 60, kBlue);

    table->setContentOffset({0, 44});
    picture = Renderer::picture(*table, 1);
    ASSERT_TRUE(picture);
    expectPixel(*picture, 50, 20, kBlue);
    expectPixel(*picture, 50, 60, kRed);
}

TEST(RendererTest, ARefreshingTableShowsItsHeaderAboveItsRows) {
    auto rows = std::make_shared<StripedRows>();
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 200});
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(rows);
    table->addPullToRefreshWithActionHandler([] {});
    // The header's height, used to shift the row checks below it.
    const double header = table->pullToRefreshView()->frame().height;

    table->pullToRefreshView()->startAnimating();
    auto picture = Renderer::picture(*table, 1);
    ASSERT_TRUE(picture);
    auto dark = [](const Color& c) { return c.alpha > 0.5 && c.red < 0.5 && c.green < 0.5 && c.blue < 0.5; };
    // Dark header text, and no red from row 0 inside the header band.
    EXPECT_GT(countPixels(*picture, {0, 0, 320, header}, dark), 30) << "its text above the rows";
    EXPECT_EQ(countPixels(*picture, {0, 0, 320, header}, [](const Color& c) { return c.red > 0.9 && c.blue < 0.1; }), 0);
    // While refreshing, the rows start below the header: row 0 at header + 20, row 1 at header +
    // 60.
    expectPixel(*picture, 50, static_cast<int>(header) + 20, kRed);
    expectPixel(*picture, 50, static_cast<int>(header) + 60, kBlue);

    table->pullToRefreshView()->stopAnimating();
    picture = Renderer::picture(*table, 1);
    ASSERT_TRUE(picture);
    // Once stopped, row 0 is back at the top.
    expectPixel(*picture, 50, 20, kRed);
}

TEST(RendererTest, ADisabledControlIsDrawnFaded) {
    // A dark green button with a white title on a white root, enabled or not.
    auto pictureOf = [](bool enabled) {
        auto root = filledView({0, 0, 100, 40}, kWhite);
        auto button = std::make_shared<Button>(Rect{0, 0, 100, 40});
        button->setBackgroundColor(Color::rgb(0, 0.5, 0));
        button->setTitle("确认");
        button->setTitleColor(kWhite);
        button->setEnabled(enabled);
        root->addSubview(button);
        return Renderer::picture(*root, 1);
    };
    const auto enabled = pictureOf(true);
    const auto disabled = pictureOf(false);
    ASSERT_TRUE(enabled && disabled);
    // 5, 5 is a corner pixel of the button, away from its centred title.
    const Color full = enabled->pixel(5, 5);
    const Color faded = disabled->pixel(5, 5);
    EXPECT_LT(full.red, 0.1);
    EXPECT_GT(faded.red, 0.4) << "its colour over the white under it, faded: " << faded.describe();
    EXPECT_LT(faded.red, 0.9) << "yet shown";
}

// An image view of a placeholder stretched far out of its square with a label over it, a button
// with a title over it, and a band alone.
TEST(RendererTest, APlaceholderStretchedBehindTextOrOutOfShapePrintsNoName) {
    const std::string name = "地址背景.png";
    // A value means the name is drawn as its placeholder, whose single colour the checks below
    // compare against.
    const auto flat = ImageStore::shared().flatColorOf(name);
    ASSERT_TRUE(flat) << "the image has no file";
    auto root = filledView({0, 0, 300, 60}, kWhite);
    root->addSubview(std::make_shared<ImageView>(Rect{0, 0, 300, 60}, name));
    auto button = std::make_shared<Button>(Rect{0, 60, 300, 40});
    button->setBackgroundImage(name);
    button->setTitle("确认");
    auto covered = filledView({0, 0, 300, 116}, kWhite);
    covered->addSubview(root);
    covered->addSubview(button);
    covered->addSubview(std::make_shared<ImageView>(Rect{0, 102, 300, 14}, name));
    // The label covers 240 to 300, so the check of 0 to 230 leaves it out.
    root->addSubview(std::make_shared<Label>(Rect{240, 0, 60, 20}, "状态"));
    const auto picture = Renderer::picture(*covered, 1);
    ASSERT_TRUE(picture);
    // Off the flat colour by over 0.05 summed; a printed name would show up as such pixels.
    auto notFlat = [&](const Color& c) { return std::abs(c.red - flat->red) + std::abs(c.green - flat->green) + std::abs(c.blue - flat->blue) > 0.05; };
    EXPECT_EQ(countPixels(*picture, {0, 0, 230, 60}, notFlat), 0) << "the image view, left of its label";
    // The centred title 确认 leaves the button's left 100 of 300 points to the image alone.
    EXPECT_EQ(countPixels(*picture, {0, 60, 100, 40}, notFlat), 0) << "the button, left of its title";
    EXPECT_EQ(countPixels(*picture, {0, 102, 300, 14}, notFlat), 0) << "the band";
}

// Alone, a placeholder out of its square's shape is the picture itself: a bar the width of a
// version picture shows its label, and a button of a background image alone shows its label
// whole in its middle, not its square's label pulled across the button.
TEST(RendererTest, APlaceholderOutOfShapeWithNothingOverItShowsItsLabelWhole) {
    const std::string version = "软件版本.png";
    const std::string account = "注销账户.png";
    ASSERT_TRUE(ImageStore::shared().flatColorOf(version) && ImageStore::shared().flatColorOf(account));
    auto root = filledView({0, 0, 300, 130}, kWhite);
    root->addSubview(std::make_shared<ImageView>(Rect{50, 10, 200, 50}, version));
    auto button = std::make_shared<Button>(Rect{30, 75, 240, 45});
    button->setBackgroundImage(account);
    root->addSubview(button);
    // At scale 2 the regions below are in pixels, twice the points.
    const auto picture = Renderer::picture(*root, 2);
    ASSERT_TRUE(picture);
    auto dark = [](const Color& c) { return c.alpha > 0.5 && c.red < 0.3 && c.green < 0.3 && c.blue < 0.3; };
    // Pixels 200 to 400 by 20 to 120 are points 100 to 200 by 10 to 60, the middle of the image
    // view, which spans 50 to 250.
    EXPECT_GT(countPixels(*picture, {200, 20, 200, 100}, dark), 100) << "the version picture's label";
    // Points 100 to 200 by 75 to 120, the middle of the button, which spans 30 to 270.
    EXPECT_GT(countPixels(*picture, {200, 150, 200, 90}, dark), 100) << "the button's label in its middle";
    // Points 30 to 60 and 240 to 270, the button's two ends.
    EXPECT_EQ(countPixels(*picture, {60, 150, 60, 90}, dark) + countPixels(*picture, {480, 150, 60, 90}, dark), 0)
        << "the button's ends: its label is not stretched across it";
}

// A label of as many lines as it needs in a frame lower than its lines shows every line: as much
// text as in a frame tall enough for them.
TEST(RendererTest, ALabelOfAsManyLinesAsItNeedsShowsThemAll) {
    const std::string text(120, 'W');
    auto makeLabel = [&](double height) {
        auto label = std::make_shared<Label>(Rect{0, 100, 300, height}, text);
        label->setFont(Font::system(15));
        label->setNumberOfLines(0);
        return label;
    };
    const double needed = TextMeasure::sizeOf(text, Font::system(15), {300, 0}).height;
    ASSERT_GT(needed, 70) << "more lines than the low frame holds";
    // This array hides the inked function within the test, so the lambda below tests for red under
    // 0.5 on the white root.
    int inked[2] = {};
    for (const int tall : {0, 1}) {
        auto root = filledView({0, 0, 300, 300}, kWhite);
        root->addSubview(makeLabel(tall ? needed + 20 : 70));
        const auto picture = Renderer::picture(*root, 1);
        ASSERT_TRUE(picture);
        inked[tall] = countPixels(*picture, root->frame(), [](const Color& c) { return c.red < 0.5; });
    }
    EXPECT_GT(inked[1], 0);
    // Within 5 percent, so the 70-point frame shows as much text as the tall one.
    EXPECT_NEAR(inked[0], inked[1], inked[1] / 20) << "the low label's text, against the tall one's";
}

// Gives the alert a key window to show in.
class ScreenPictureTest : public support::KeyWindowFixture {};

TEST_F(ScreenPictureTest, AlertIsDrawnAboveTheScreen) {
    auto screen = std::make_shared<ViewController>();
    window->setRootViewController(screen);
    screen->view()->setBackgroundColor(Color::rgb(0, 1, 0));
    auto alert = AlertView::create("提示", std::nullopt, {}, "确定");
    alert->show();

    const auto picture = Renderer::picture(*window, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 320);
    // The picture is the window's 320 x 568 points at scale 1.
    EXPECT_EQ(picture->pixelHeight(), 568);
    // The screen dimmed under the alert, the alert's panel in the middle.
    expectPixel(*picture, 5, 5, Color::rgb(0, 0.6, 0));
    // 284 is half of 568, so 40 points above the middle lies in the panel.
    expectPixel(*picture, 160, 284 - 40, Color::white(0.97));
}

}  // namespace
}  // namespace platform::ui
