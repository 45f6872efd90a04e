/*
 * Checks three point cells (bus, monitor and GT03D) against the content view of the callout view
 * each is shown in. Each cell's frame must equal that content size. Each listed outlet must be
 * non-null, distinct, inside the cell and within its bounds. Labels must not overlap one another.
 * Buttons need an image found in the shared store and an accessibility identifier equal to the
 * outlet's name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "tracking/BusPointCell.h"
#include "tracking/CallOutAnnotationView.h"
#include "tracking/CallOutGAnnotationView.h"
#include "tracking/CallOutMAnnotationView.h"
#include "tracking/GT03DPointCell.h"
#include "tracking/MonitorPointCell.h"

namespace tracker {
namespace {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::View;

// The name labels the failure trace and is the accessibility identifier a button outlet must
// carry.
struct Outlet {
    std::string name;
    std::shared_ptr<View> view;
};

struct CellCase {
    const char* name;
    std::shared_ptr<View> cell;
    std::vector<Outlet> outlets;
    // The content size of the callout view that hosts this cell, which the cell's frame must
    // match.
    platform::ui::Size bubbleContent;
};

// Cells are built fresh on each call. The callout views are made with a null annotation and the
// "calloutview" reuse id only to read their content view's size.
std::vector<CellCase> cellCases() {
    auto bus = std::make_shared<BusPointCell>();
    auto monitor = std::make_shared<MonitorPointCell>();
    auto gt03d = std::make_shared<GT03DPointCell>();
    return {
        {"BusPointCell",
         bus,
         {{"timeLabel", bus->timeLabel()},
          {"speedLabel", bus->speedLabel()},
          {"statusLabel", bus->statusLabel()},
          {"accLabel", bus->accLabel()},
          {"nameLabel", bus->nameLabel()},
          {"addressLabel", bus->addressLabel()},
          {"addressButton", bus->addressButton()},
          {"messageButton", bus->messageButton()},
          {"historyButton", bus->historyButton()},
          {"weiLanButton", bus->weiLanButton()},
          {"orderButton", bus->orderButton()},
          {"histroyView", bus->histroyView()},
          {"weiLanView", bus->weiLanView()},
          {"orderView", bus->orderView()}},
         CallOutAnnotationView(nullptr, "calloutview").contentView()->frame().size()},
        {"MonitorPointCell",
         monitor,
         {{"timeLabel", monitor->timeLabel()},
          {"speedLabel", monitor->speedLabel()},
          {"statusLabel", monitor->statusLabel()},
          {"nameLabel", monitor->nameLabel()},
          {"addressLabel", monitor->addressLabel()}},
         CallOutMAnnotationView(nullptr, "calloutview").contentView()->frame().size()},
        {"GT03DPointCell",
         gt03d,
         {{"nameLabel", gt03d->nameLabel()},
          {"addressLabel", gt03d->addressLabel()},
          {"timeLabel", gt03d->timeLabel()},
          {"messageLabel", gt03d->messageLabel()},
          {"closeButton", gt03d->closeButton()}},
         CallOutGAnnotationView(nullptr, "calloutview").contentView()->frame().size()},
    };
}

// The view's frame in the cell's coordinates.
Rect frameIn(const View& cell, const View& view) {
    // Adds each ancestor's origin up to, but not including, the cell. If the view is not under the
    // cell the walk ends at the root, which is why descent is checked separately.
    Rect r = view.frame();
    for (const View* up = view.superview(); up && up != &cell; up = up->superview()) {
        r.x += up->frame().x;
        r.y += up->frame().y;
    }
    return r;
}

// Comparisons are strict, so rectangles that only share an edge do not overlap. For example,
// {0,0,10,10} and {10,0,10,10} give 10 < 10, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST(PointCellTest, EveryOutletIsAPartOfTheCellInsideItsBubble) {
    for (const auto& c : cellCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cell->frame(), (Rect{0, 0, c.bubbleContent.width, c.bubbleContent.height}));
        std::set<const View*> distinct;
        std::vector<Rect> labels;
        for (const auto& outlet : c.outlets) {
            SCOPED_TRACE(outlet.name);
            ASSERT_NE(outlet.view, nullptr);
            distinct.insert(outlet.view.get());
            EXPECT_TRUE(outlet.view->isDescendantOf(*c.cell));
            const Rect r = frameIn(*c.cell, *outlet.view);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.maxX() <= c.cell->frame().width && r.maxY() <= c.cell->frame().height);
            // Each label is checked against the labels seen before it, so every pair is compared
            // once. Buttons and plain views may lie under labels.
            if (dynamic_cast<Label*>(outlet.view.get())) {
                for (const auto& other : labels) EXPECT_FALSE(overlap(r, other));
                labels.push_back(r);
            }
            if (auto* button = dynamic_cast<Button*>(outlet.view.get())) {
                const auto image = button->currentImage();
                ASSERT_TRUE(image);
                EXPECT_TRUE(platform::ui::ImageStore::shared().contains(*image)) << *image;
                EXPECT_EQ(button->accessibilityIdentifier(), outlet.name);
            }
        }
        // A smaller set means two accessors returned the same view.
        EXPECT_EQ(distinct.size(), c.outlets.size());
    }
}

}  // namespace
}  // namespace tracker
