#pragma once

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {

class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int /*section*/) {
        return std::nullopt;
    }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double tableViewHeightForRowAtIndexPath(TableView& table, IndexPath);
    virtual double tableViewHeightForHeaderInSection(TableView& table, int section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual double tableViewHeightForFooterInSection(TableView& table, int section);
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath) {}
};

enum class TableViewStyle { Plain, Grouped };
// Where a scroll to a row leaves it: as little moved as brings it into view, or as far up as the
// content lets it go.
enum class TableViewScrollPosition { None, Top };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// Rows in sections, asked from a data source. Only the rows in view (the frame's height from the
// content offset down) have cells: the data source is asked for a cell when its row comes into
// view, and a cell scrolled out waits in a pool by reuse identifier for
// dequeueReusableCellWithIdentifier, so a long list costs what is on screen. The table lays out
// lazily: after reloadData, a scroll or a new frame it updates when it is next read or driven, as
// the phone does on its next layout. Row heights and section views are asked for on reload. The
// data source and delegate are held weakly.
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> d);
    void setDelegate(std::weak_ptr<TableViewDelegate> d);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
    const std::optional<Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> v);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool a) { allowsSelectionDuringEditing_ = a; }
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool a) { allowsMultipleSelectionDuringEditing_ = a; }
    bool isEditing() const { return editing_; }
    // Leaving editing clears the selection.
    void setEditing(bool editing, bool animated = false);

    // Forgets the rows and the selection; the data source is asked again on the next read.
    void reloadData();
    // Asks the data source now if a reload is pending, and brings the cells in view up to date.
    void layoutIfNeeded();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    // The cell shown at the row, or null when the row is out of view.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath ip);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // The cells in view, section by section.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    // Where the row sits in the content; empty for a row that does not exist.
    Rect rectForRowAtIndexPath(IndexPath ip);
    // Scrolls as little as brings the whole row into view (its top, when it is taller than the view),
    // or, at Top, until the row's top meets the view's top or the content's end meets its bottom.
    void scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position = TableViewScrollPosition::None,
                                bool animated = false);

    // A pooled cell of the identifier (prepared for reuse), else a new one of the class registered
    // for it, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    void registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier);

    // Programmatic selection: the delegate is not told.
    void selectRowAtIndexPath(IndexPath ip, bool animated = false);
    void deselectRowAtIndexPath(IndexPath ip, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow();
    std::vector<IndexPath> indexPathsForSelectedRows();

    // A user tap on a row: selects it (or toggles it where several rows may be selected) and tells
    // the delegate, including the deselection of a row it replaces. False when the row does not
    // exist or taps select nothing now.
    bool userSelectRow(IndexPath ip);

private:
    // Where a section's parts sit in the content, top down.
    struct SectionLayout {
        std::shared_ptr<View> header;
        double headerY = 0;
        double headerHeight = 0;
        // The top of each row, then the bottom of the last.
        std::vector<double> rowTops;
        std::shared_ptr<View> footer;
        double footerY = 0;
        double footerHeight = 0;
        int rows() const { return static_cast<int>(rowTops.size()) - 1; }
    };

    // Asks the data source and delegate for counts, heights and section views.
    void reload();
    // Gives the rows in view their cells and sends the others' cells to the pool.
    void tile();
    void unplace(View& view);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> cellFor(IndexPath ip);
    bool validRow(IndexPath ip) const;
    void markSelected(IndexPath ip, bool selected);
    bool multipleSelectionNow() const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    bool editing_ = false;

    bool dirty_ = true;
    bool loading_ = false;
    std::vector<SectionLayout> sections_;
    // The part of the content the cells were last laid out for.
    std::optional<Rect> tiled_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    // The views laid out in the table, top down: header, section views and cells, footer.
    std::vector<std::shared_ptr<View>> placed_;
    std::set<IndexPath> selected_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> registered_;
};

}  // namespace platform::ui
