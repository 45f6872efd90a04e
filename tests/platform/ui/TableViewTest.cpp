/*
 * Exercises TableView through test data sources: cell reuse across reloads, cells made only for
 * rows in view while scrolling, a bound on unused cells, single and many-row selection with
 * delegate reports, editing, pull-to-refresh, load-more and registered cell factories. Rows serves
 * as both data source and delegate, so one object sees the cell requests and logs each select or
 * deselect as "select s.r". The fixture's table is 320 by 400 points with three rows by default;
 * tests replace the sections and call reloadData, as the table keeps its old row counts until
 * then.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/InfiniteScrollingView.h"
#include "platform/ui/PullToRefreshView.h"
#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {
namespace {

class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // Counts prepareForReuse calls, read in the reload test to confirm a pooled cell went through
    // reuse.
    void prepareForReuse() override { ++reused; }
    int reused = 0;
};

// Rows of texts per section; rows of section 1 use another reuse identifier. Records the
// delegate's selection calls.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections{{"a", "b", "c"}};
    std::vector<std::string> log;
    // Cells created because the pool had none for the identifier; reused cells are not counted.
    int made = 0;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override {
        return static_cast<int>(sections[static_cast<std::size_t>(s)].size());
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath ip) override {
        // Section 0 and the other sections draw from separate pools, so a cell never crosses
        // between them.
        const std::string id = ip.section == 0 ? "row" : "other";
        auto cell = table.dequeueReusableCellWithIdentifier(id);
        if (!cell) {
            cell = std::make_shared<CountingCell>(TableViewCellStyle::Default, id);
            ++made;
        }
        // Set on every call, new or reused, so a reused cell shows this row's text.
        cell->textLabel()->setText(sections[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override { log.push_back("select " + name(ip)); }
    void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath ip) override { log.push_back("deselect " + name(ip)); }

    static std::string name(IndexPath ip) { return std::to_string(ip.section) + "." + std::to_string(ip.row); }
};

class TableViewTest : public ::testing::Test {
protected:
    TableViewTest() {
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    std::vector<std::string> selectedNames() {
        std::vector<std::string> out;
        for (auto ip : table->indexPathsForSelectedRows()) out.push_back(Rows::name(ip));
        return out;
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 400});
};

TEST_F(TableViewTest, ReloadReusesCellsByIdentifier) {
    rows->sections = {{"a", "b"}, {"x"}};
    // No reloadData has run, so asking for visible cells loads the table for the first time: two
    // cells for section 0 and one for section 1.
    auto first = table->visibleCells();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(rows->made, 3);

    rows->sections = {{"a", "b", "c"}, {"y"}};
    EXPECT_EQ(table->numberOfRowsInSection(0), 2) << "rows stay as they were until reloadData";
    table->reloadData();
    auto second = table->visibleCells();
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(rows->made, 4) << "only the third row of section 0 needed a new cell";
    // visibleCells follows index-path order, so second[2] is the new cell for c and second[3] is
    // section 1's row.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[3], first[2]) << "section 1 got back its own kind of cell";
    EXPECT_EQ(second[3]->textLabel()->text(), "y");
    EXPECT_EQ(static_cast<CountingCell&>(*second[0]).reused, 1);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0}), second[3]);
    // Section 1 now has one row, so row 1 there has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1}), nullptr);
}

// A long list: rows get cells as they come into view, and the cells scrolled out serve them.
TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrolledOutCellsServeTheNextRows) {
    // Rows are named r0 to r99999; the selection below is made before any cell exists, so it is
    // kept by index path.
    rows->sections = {std::vector<std::string>(100000)};
    for (std::size_t r = 0; r < rows->sections[0].size(); ++r) rows->sections[0][r] = std::string("r").append(std::to_string(r));
    table->selectRowAtIndexPath({0, 2});

    auto texts = [this] {
        std::vector<std::string> out;
        for (const auto& cell : table->visibleCells()) out.push_back(cell->textLabel()->text());
        return out;
    };
    // 400 points of 44-point rows: ten rows, the last in part.
    ASSERT_EQ(texts().size(), 10u);
    EXPECT_EQ(texts().front(), "r0");
    // 100000 rows of 44 points give 4,400,000 points of content.
    EXPECT_EQ(table->contentSize().height, 100000 * 44.0);
    EXPECT_EQ(table->subviews().size(), 10u) << "no other row is in the view tree";
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    table->scrollToRowAtIndexPath({0, 99999});
    // Example: 4,400,000 − 400 = 4,399,600, which is 40 points into row 99990, so rows 99990 to
    // 99999 show, the first by its last 4 points.
    EXPECT_EQ(table->contentOffset().y, 100000 * 44.0 - 400) << "scrolled just far enough";
    EXPECT_EQ(texts(), (std::vector<std::string>{"r99990", "r99991", "r99992", "r99993", "r99994", "r99995", "r99996",
                                                 "r99997", "r99998", "r99999"}));
    EXPECT_EQ(rows->made, 10) << "the cells of the first rows were reused";
    EXPECT_EQ(table->subviews().size(), 10u) << "a reused cell is back in the table";
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), nullptr);
    // Frames stay in content coordinates: 99999 × 44 = 4,399,956.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 99999})->frame().y, 99999 * 44.0);
    for (const auto& cell : table->visibleCells()) EXPECT_FALSE(cell->isSelected()) << "a reused cell drops the tick";

    // Offset 110 is half way into row 2 and the view reaches 510, so rows 2 to 11 show.
    table->setContentOffset({0, 44 * 2.5});
    EXPECT_EQ(texts().front(), "r2") << "a row in part is in view";
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected()) << "the tick comes back with the row";
    EXPECT_EQ(table->indexPathForCell(*table->cellForRowAtIndexPath({0, 5})), (IndexPath{0, 5}));

    rows->sections = {{"a", "b"}};
    table->reloadData();
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
    // Two rows make 88 points of content, less than the 400-point view, so no offset is left to
    // keep.
    EXPECT_EQ(table->contentOffset().y, 0) << "a shorter list pulls the offset back to the top";
}

// A data source that never dequeues: the cells it made for rows scrolled out are not kept for ever.
TEST_F(TableViewTest, CellsNeverDequeuedAreNotHoardedWhileScrolling) {
    // Never dequeues, so every row gets a fresh cell; the weak pointers let the test count
    // survivors without keeping them alive.
    class FreshCells : public TableViewDataSource {
    public:
        int tableViewNumberOfRowsInSection(TableView&, int) override { return 10000; }
        std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) override {
            auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            made.push_back(cell);
            return cell;
        }
        std::vector<std::weak_ptr<TableViewCell>> made;
    };
    auto fresh = std::make_shared<FreshCells>();
    table->setDataSource(fresh);
    // Steps of one screen height: each screen shares at most one partly shown row with the last,
    // which stays on screen, so no row is asked for twice; layoutIfNeeded makes each step's cells
    // be requested at once.
    for (double y = 0; y < 10000 * 44; y += 400) {
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
    const auto alive = std::count_if(fresh->made.begin(), fresh->made.end(), [](const auto& c) { return !c.expired(); });
    EXPECT_EQ(fresh->made.size(), 10000u) << "each row asked for once";
    // Up to 11 rows can show in 400 points, for instance at offset 43 rows 0 to 10, hence twice
    // that as the ceiling.
    EXPECT_LE(alive, 2 * 11) << "the cells in view and a screenful of spares";
}

TEST_F(TableViewTest, SingleSelectionReplacesTheRowAndTellsTheDelegate) {
    // A tap acted on returns true; row 3 lies past the three rows, so that tap returns false and
    // logs nothing.
    EXPECT_TRUE(table->userSelectRow({0, 0}));
    EXPECT_TRUE(table->userSelectRow({0, 2}));
    EXPECT_FALSE(table->userSelectRow({0, 3}));
    // Moving the selection reports the old row's deselect before the new row's select.
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select 0.0", "deselect 0.0", "select 0.2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());

    table->deselectRowAtIndexPath({0, 2}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_EQ(rows->log.size(), 3u) << "a programmatic deselect tells nobody";

    table->selectRowAtIndexPath({0, 1});
    table->reloadData();
    // reloadData drops the selection.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableViewTest, EditingWithMultiSelectTogglesRows) {
    table->setAllowsMultipleSelectionDuringEditing(true);
    EXPECT_FALSE(table->isEditing());
    table->setEditing(true, true);
    // Row 0 is tapped twice, so the second tap removes its tick and logs a deselect.
    for (int r : {0, 2, 0, 1}) EXPECT_TRUE(table->userSelectRow({0, r}));
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select 0.0", "select 0.2", "deselect 0.0", "select 0.1"}));
    // Names come back in index-path order, 0.1 before 0.2, not in tap order.
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"0.1", "0.2"}));

    table->setEditing(false, true);
    EXPECT_TRUE(selectedNames().empty()) << "leaving editing clears the ticks";
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST_F(TableViewTest, EditingWithoutSelectionIgnoresTaps) {
    table->setEditing(true);
    // Editing without multiple selection allowed makes taps do nothing; outside editing,
    // setAllowsSelection(false) does the same.
    EXPECT_FALSE(table->userSelectRow({0, 0}));
    table->setEditing(false);
    table->setAllowsSelection(false);
    EXPECT_FALSE(table->userSelectRow({0, 0}));
    EXPECT_TRUE(rows->log.empty());
}

TEST_F(TableViewTest, PullToRefreshMovesThroughItsStatesAndTriggersOnce) {
    int refreshes = 0;
    // The handler runs within the releasing call, so refreshes can be checked right after it.
    table->addPullToRefreshWithActionHandler([&refreshes] { ++refreshes; });
    auto pull = table->pullToRefreshView();
    // Each state shows its own text; this one comes back after stopAnimating.
    EXPECT_EQ(pull->stateText(), "下拉刷新...");

    pull->userRelease();
    EXPECT_EQ(refreshes, 0) << "letting go before pulling far enough does nothing";
    pull->userPull();
    EXPECT_EQ(pull->stateText(), "可以松手啦...");
    pull->userRelease();
    EXPECT_EQ(pull->stateText(), "拼命加载中...");
    // Only a release after a full pull starts loading and runs the handler.
    EXPECT_EQ(refreshes, 1);

    pull->userPull();
    pull->userRelease();
    EXPECT_EQ(refreshes, 1) << "no second refresh while loading";

    // stopAnimating ends loading and is the only way back to Stopped exercised here.
    pull->stopAnimating();
    EXPECT_EQ(pull->state(), PullToRefreshView::State::Stopped);
    EXPECT_EQ(pull->stateText(), "下拉刷新...");
}

TEST_F(TableViewTest, LoadMoreTriggersOnceUntilStopped) {
    int loads = 0;
    table->addInfiniteScrollingWithActionHandler([&loads] { ++loads; });
    auto more = table->infiniteScrollingView();
    more->userReachBottom();
    // The second reach falls while still loading and is ignored.
    more->userReachBottom();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(more->activityIndicator()->isAnimating());
    more->stopAnimating();
    EXPECT_FALSE(more->activityIndicator()->isAnimating());
    // contentSize height is the bottom of the last row, so the view lies just under the rows.
    EXPECT_EQ(more->frame().y, table->contentSize().height) << "it sits below the last row";

    table->setShowsInfiniteScrolling(false);
    more->userReachBottom();
    // With infinite scrolling hidden, reaching the bottom no longer loads even though loading was
    // stopped.
    EXPECT_EQ(loads, 1);
}

TEST_F(TableViewTest, RegisteredClassFillsAnEmptyPool) {
    // The factory builds a cell when the pool for "reg" is empty, as on this new table; an
    // identifier with no factory and no pooled cell yields null.
    table->registerClass([] { return std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "reg"); }, "reg");
    auto cell = table->dequeueReusableCellWithIdentifier("reg");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->style(), TableViewCellStyle::Subtitle);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("unknown"), nullptr);
}

}  // namespace
}  // namespace platform::ui
