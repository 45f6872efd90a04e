// Pictures of the toolkit's stock looks where a fault was visible: titles drawn in the colour of
// what is behind them, wheels over the screen behind them, a title running into the bar's items.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PlaceholderImage.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableView.h"
#include "support/PixelExpectations.h"

namespace platform::ui {
namespace {

using support::countPixels;
using support::expectPixel;


// Loose thresholds so antialiased edges still count: bluish takes opaque pixels strongly blue with
// little red, notWhite any noticeably opaque pixel with a channel below 0.8.
bool bluish(const Color& c) { return c.alpha > 0.5 && c.blue > 0.7 && c.red < 0.4; }
bool notWhite(const Color& c) { return c.alpha > 0.2 && (c.red < 0.8 || c.green < 0.8 || c.blue < 0.8); }

std::shared_ptr<View> whitePage(Rect frame) {
    auto page = std::make_shared<View>(frame);
    page->setBackgroundColor(Color::white());
    return page;
}

// On the white page the system button's tinted title shows as bluish pixels, while a white custom
// title leaves its half with no non-white pixel at all.
TEST(SystemLookTest, ASystemButtonsTitleTakesTheTintWhereACustomOnesStaysWhite) {
    auto page = whitePage({0, 0, 200, 40});
    auto system = std::make_shared<Button>(Rect{0, 0, 100, 40}, ButtonType::System);
    system->setTitle("取消");
    auto custom = std::make_shared<Button>(Rect{100, 0, 100, 40});
    custom->setTitle("完成");
    page->addSubview(system);
    page->addSubview(custom);

    const auto picture = Renderer::picture(*page, 1);
    ASSERT_TRUE(picture);
    EXPECT_GT(countPixels(*picture, {0, 0, 100, 40}, bluish), 20) << "the system button's title shows";
    EXPECT_EQ(countPixels(*picture, {100, 0, 100, 40}, notWhite), 0) << "a custom button's title is white";
}

TEST(SystemLookTest, WheelsStandOnAnOpaqueBackgroundAndASpacerPartsThem) {
    auto page = std::make_shared<View>(Rect{0, 0, 300, 216});
    // A red page behind the picker would show through any see-through part of the wheels at the
    // sampled corners.
    page->setBackgroundColor(Color::rgb(1, 0, 0));
    auto picker = std::make_shared<PickerView>(Rect{0, 0, 300, 216});
    // Five columns, the middle one a single empty string, so it acts as the spacer between the two
    // pairs of wheels.
    picker->setColumns({{"08", "09"}, {"00", "30"}, {""}, {"09", "10"}, {"30", "45"}});
    page->addSubview(picker);

    const auto picture = Renderer::picture(*page, 1);
    ASSERT_TRUE(picture);
    expectPixel(*picture, 5, 5, Color::white());
    expectPixel(*picture, 295, 210, Color::white());
    // The empty middle column shows a band between the start's wheels and the end's.
    EXPECT_GT(countPixels(*picture, {120, 40, 60, 136}, notWhite), 50);
}

TEST(SystemLookTest, TheTitleKeepsBetweenTheBarsItemsAndIsCutShort) {
    // The bar starts 20 points down, but the picture is of the bar alone, so the regions below use
    // its own 0 to 44 height.
    NavigationBar bar({0, 20, 320, 44});
    bar.setBarTintColor(Color::white());
    NavigationItem item;
    // A 90-point custom button and a plain titled item on the right leave less room for the long
    // title.
    item.setRightBarButtonItems({std::make_shared<BarButtonItem>(std::make_shared<Button>(Rect{0, 0, 90, 30})),
                                 std::make_shared<BarButtonItem>("全选", BarButtonItem::Style::Plain, [] {})});
    const std::string title = "设备列表设备列表设备列表设备列表";
    bar.show(item, title, "返回", {});

    std::shared_ptr<View> label;
    double rightItems = 320;
    // The last Label subview is taken as the title; any Button starting past x 160 counts as a
    // right item, and rightItems ends at the leftmost such x, or 320 if there is none.
    for (const auto& view : bar.subviews()) {
        if (std::dynamic_pointer_cast<Label>(view)) label = view;
        if (std::dynamic_pointer_cast<Button>(view) && view->frame().x > 160) {
            rightItems = std::min(rightItems, view->frame().x);
        }
    }
    ASSERT_TRUE(label);
    EXPECT_LE(label->frame().maxX(), rightItems);
    EXPECT_GE(label->frame().x, 60.0) << "clear of the back button";

    const auto picture = Renderer::picture(bar, 1);
    ASSERT_TRUE(picture);
    // Only opaque, nearly black pixels count, so a blue-tinted item title in the right region is
    // not taken for title ink.
    const auto titleInk = [](const Color& c) { return c.alpha > 0.5 && c.red < 0.3 && c.green < 0.3 && c.blue < 0.3; };
    EXPECT_GT(countPixels(*picture, {label->frame().x, 0, label->frame().width, 44}, titleInk), 20);
    // No dark pixel from rightItems to the bar's right edge shows the shortened title draws
    // nothing under the items.
    EXPECT_EQ(countPixels(*picture, {rightItems, 0, 320 - rightItems, 44}, titleInk), 0) << "nothing under the items";
}

TEST(SystemLookTest, PlaceholdersCarryAShortLabelOfTheirName) {
    const struct {
        const char* name;
        const char* label;
    } kCases[] = {
        {"登录45.png", "登录"},          {"返回.png", "返回"},
        {"摩托车_3.png", "摩托车 3"},    {"101_run_DB.png", "101 run DB"},
        {"qrcode_scan_btn_photo_down.png", "scan photo"}, {"grayRightCar@2x.png", "gray Right Car"},
        {"mapapi.bundle/images/icon_nav_end.png", "nav end"}, {"10.png", "10"},
    };
    // The cases show the naming rules: the extension, a directory path, a trailing @2x and digits
    // joined to the end are dropped, underscores and camel case become spaces, words such as
    // qrcode, btn, down and icon are left out, and a name of only digits keeps them.
    for (const auto& c : kCases) EXPECT_EQ(PlaceholderImage::labelOf(c.name), c.label) << c.name;

    const auto labelled = ImageStore::placeholder("登录45.png");
    ASSERT_TRUE(labelled);
    const auto ink = [](const Color& c) { return c.alpha > 0.5 && c.red < 0.3 && c.green < 0.3 && c.blue < 0.3; };
    // The label sits in the lower band from 32 down, while the top 30 rows hold only the flat
    // colour.
    EXPECT_GT(countPixels(*labelled, {0, 32, 64, 32}, ink), 20) << "the label is drawn";
    EXPECT_EQ(countPixels(*labelled, {0, 0, 64, 30}, ink), 0) << "the colour shows above it";
}

TEST(SystemLookTest, APatternOfAPlaceholderIsAFlatColour) {
    auto view = std::make_shared<View>(Rect{0, 0, 200, 60});
    // A pattern built from a placeholder name should fill the view with that placeholder's colour.
    view->setBackgroundColor(Color::pattern("搜索.png"));
    const auto picture = Renderer::picture(*view, 1);
    ASSERT_TRUE(picture);
    const Color flat = PlaceholderImage::colorOf("搜索.png");
    // Points inside the first 64 and far past it all match, so no label or edge appears anywhere
    // in the pattern.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 31}, {64, 40}, {199, 59}}) expectPixel(*picture, x, y, flat);
}

TEST(SystemLookTest, AKindMadeOfSubviewsShowsThemWithoutTheUnknownMarks) {
    // A View subclass with nothing of its own, so its look can come only from its background and
    // subviews.
    class Card : public View {
    public:
        using View::View;
    };
    auto card = std::make_shared<Card>(Rect{0, 0, 100, 40});
    card->setBackgroundColor(Color::white());
    card->addSubview(std::make_shared<Label>(Rect{10, 10, 80, 20}, "x"));
    const auto picture = Renderer::picture(*card, 1);
    ASSERT_TRUE(picture);
    // The left edge and the strip above the label stay white, so nothing beyond the background and
    // the label is drawn there.
    expectPixel(*picture, 0, 20, Color::white());
    expectPixel(*picture, 50, 2, Color::white());
}

// Rows of a table that may have several chosen.
class TwoRows : public TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) override {
        return std::make_shared<TableViewCell>();
    }
};

TEST(SystemLookTest, ChosenRowsOfAManyChoiceTableAreTicked) {
    auto source = std::make_shared<TwoRows>();
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 88});
    table->setDataSource(source);
    // Both settings are needed for a tap to tick a row while editing; with editing alone taps are
    // ignored, as TableViewTest checks.
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true);
    table->reloadData();
    ASSERT_TRUE(table->userSelectRow({0, 0}));

    const auto picture = Renderer::picture(*table, 1);
    ASSERT_TRUE(picture);
    // Rows are 44 points high and the mark is sought in the rightmost 60 points: the chosen row's
    // is mostly blue, the other's has under ten blue pixels yet over ten non-white ones, an
    // outline.
    EXPECT_GT(countPixels(*picture, {260, 0, 60, 44}, bluish), 100) << "the chosen row's mark is filled";
    EXPECT_LT(countPixels(*picture, {260, 44, 60, 44}, bluish), 10) << "the other row's is an empty ring";
    EXPECT_GT(countPixels(*picture, {260, 44, 60, 44}, notWhite), 10);
}

}  // namespace
}  // namespace platform::ui
