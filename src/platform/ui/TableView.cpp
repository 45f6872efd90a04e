/*
 * Lays out sectioned rows lazily and keeps cells only for the rows in view. Setters and reloadData
 * only mark the layout dirty; each reading method first calls layoutIfNeeded, which runs reload
 * when dirty and then tile. reload asks the data source and delegate for counts, heights and
 * section views and records each section's positions in sections_. tile binary-searches those
 * positions against the viewport, sends cells of rows that left to pool_ by reuse identifier, gets
 * new ones through cellFor, and re-adds views only when their ordered list changed. Selection is
 * kept as index paths in selected_, apart from cells, and copied onto each cell as it is shown.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

namespace platform::ui {

// These defaults return the table's own settings, so a delegate overriding some heights gets the
// table's values for the rest.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& table, IndexPath) { return table.rowHeight(); }

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& table, int) {
    return table.sectionHeaderHeight();
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& table, int) {
    return table.sectionFooterHeight();
}

// Grouped tables get 28 for header and footer; plain ones get 22 for headers and no footer height.
TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), sectionHeaderHeight_(style == TableViewStyle::Grouped ? 28 : 22),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 28 : 0) {
    setBackgroundColor(Color::white());
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
    dataSource_ = std::move(d);
    // A new data source reloads at once, which also clears the selection; a new delegate only
    // marks the layout dirty and keeps it.
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    delegate_ = std::move(d);
    dirty_ = true;
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(v);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    dirty_ = true;
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(v);
    if (tableFooterView_) addSubview(tableFooterView_);
    dirty_ = true;
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    // Index 0 keeps the background view beneath every cell and section view added later.
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void TableView::setEditing(bool editing, bool) {
    if (editing_ == editing) return;
    editing_ = editing;
    if (!editing) {
        // Iterates a copy because markSelected erases from selected_.
        for (auto ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) markSelected(ip, false);
    }
}

void TableView::reloadData() {
    dirty_ = true;
    // The selection is dropped at once; the rows are asked for only at the next read.
    selected_.clear();
}

void TableView::layoutIfNeeded() {
    // A data source or delegate that reads the table during reload or tile reaches here again and
    // returns, seeing the sections_ already built.
    if (loading_) return;
    // A new width forces a full reload, because row, header and footer frames take their width
    // from the frame only when laid out.
    if (tiled_ && tiled_->width != frame().width) dirty_ = true;
    const Rect viewport{contentOffset().x, contentOffset().y, frame().width, frame().height};
    // tiled_ starts empty, so the first call never returns here.
    if (!dirty_ && tiled_ == viewport) return;
    loading_ = true;
    // When the table is held by a shared_ptr, this keeps it alive through the callbacks, in case
    // one drops its last other owner.
    auto keep = weak_from_this().lock();
    if (dirty_) {
        dirty_ = false;
        reload();
    }
    tile();
    loading_ = false;
}

void TableView::unplace(View& view) {
    // A view taken elsewhere meanwhile stays where it is.
    if (view.superview() == this) view.removeFromSuperview();
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    unplace(*cell);
    cell->setSelected(false);
    // A cell with an empty identifier is dropped rather than pooled, since no dequeue could ask
    // for it.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reload() {
    // Every cell goes to the pool before the data source is asked again, so its cellFor can
    // dequeue them.
    for (const auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    for (const auto& v : placed_) unplace(*v);
    placed_.clear();
    sections_.clear();

    auto ds = dataSource();
    auto dl = delegate();
    // Content starts below the table header's height.
    double y = tableHeaderView_ ? tableHeaderView_->frame().height : 0;
    // Negative counts from the data source become zero, here and for rows.
    const int sections = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // Counted before any height is asked for, so the delegate may read the counts meanwhile.
    sections_.resize(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        const int rows = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
        // One entry more than the rows, for the last row's bottom: 3 rows give 4 entries.
        sections_[static_cast<std::size_t>(s)].rowTops.resize(static_cast<std::size_t>(rows) + 1);
    }
    for (int s = 0; s < sections; ++s) {
        auto& section = sections_[static_cast<std::size_t>(s)];
        section.header = dl ? dl->tableViewViewForHeaderInSection(*this, s) : nullptr;
        if (!section.header) {
            // A delegate's header view wins over a data source title.
            if (auto title = ds->tableViewTitleForHeaderInSection(*this, s)) {
                section.header = std::make_shared<Label>(Rect{}, *title);
            }
        }
        const double headerHeight = dl ? dl->tableViewHeightForHeaderInSection(*this, s) : sectionHeaderHeight_;
        section.headerY = y;
        // The header height is counted only with a header view; a grouped section without one
        // still gets the gap as blank space, and a plain one gets none. Grouped, no header, height
        // 28: y moves 28 while headerHeight stays 0.
        if (section.header) {
            section.headerHeight = headerHeight;
        } else if (style_ == TableViewStyle::Grouped) {
            y += headerHeight;
        }
        y += section.headerHeight;

        for (int r = 0; r < section.rows(); ++r) {
            section.rowTops[static_cast<std::size_t>(r)] = y;
            y += dl ? dl->tableViewHeightForRowAtIndexPath(*this, {s, r}) : rowHeight_;
        }
        // A section with no rows keeps the single entry y, so rows() is 0.
        section.rowTops.back() = y;

        section.footer = dl ? dl->tableViewViewForFooterInSection(*this, s) : nullptr;
        if (!section.footer) {
            if (auto title = ds->tableViewTitleForFooterInSection(*this, s)) {
                section.footer = std::make_shared<Label>(Rect{}, *title);
            }
        }
        section.footerY = y;
        // Unlike headers, the footer height is taken even without a footer view. Plain example:
        // title header 22 and two rows of 44 from y 0 give rowTops {22, 66, 110} and footerY 110.
        section.footerHeight = dl ? dl->tableViewHeightForFooterInSection(*this, s) : sectionFooterHeight_;
        y += section.footerHeight;
    }
    const double width = frame().width;
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height});
    if (tableFooterView_) {
        tableFooterView_->setFrame({0, y, width, tableFooterView_->frame().height});
        y += tableFooterView_->frame().height;
    }
    setContentSize({width, y});
    // A shorter list pulls the offset back, as far as the top.
    const double lowest = std::max(0.0, y - frame().height);
    if (contentOffset().y > lowest) setContentOffset({contentOffset().x, lowest});
}

std::shared_ptr<TableViewCell> TableView::cellFor(IndexPath ip) {
    // A row already shown keeps its cell, so the data source is asked once per appearance.
    if (auto it = visible_.find(ip); it != visible_.end()) return it->second;
    auto ds = dataSource();
    auto cell = ds ? ds->tableViewCellForRowAtIndexPath(*this, ip) : nullptr;
    // A null cell from the data source becomes a blank one with an empty identifier, which recycle
    // does not pool.
    if (!cell) cell = std::make_shared<TableViewCell>();
    const auto& tops = sections_[static_cast<std::size_t>(ip.section)].rowTops;
    const auto r = static_cast<std::size_t>(ip.row);
    // The row's height is the gap between consecutive tops; ip must be a valid row, as the vectors
    // are indexed unchecked.
    cell->setFrame({0, tops[r], frame().width, tops[r + 1] - tops[r]});
    cell->contentView()->setFrame(cell->bounds());
    // recycle cleared the flag, so a pooled cell gets this row's selection back.
    cell->setSelected(selected_.contains(ip));
    return cell;
}

void TableView::tile() {
    const double top = contentOffset().y;
    const double bottom = top + frame().height;
    // The overlap test is strict: a view ending exactly at the viewport's top, or starting exactly
    // at its bottom, is out of view.
    auto inView = [top, bottom](double y, double height) { return y < bottom && y + height > top; };

    // Rows in view, section by section; the cells leaving go to the pool before new rows ask for one.
    struct Span {
        int first = 0;
        int end = 0;
    };
    std::vector<Span> spans(sections_.size());
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& tops = sections_[s].rowTops;
        const auto rows = tops.begin() + 1;
        // first counts the rows whose bottom is at or above the top. With rowTops {0, 44, 88, 132}
        // and top 50, the first bottom past 50 is 88, at position 1, so row 1 is first.
        spans[s].first = static_cast<int>(std::upper_bound(rows, tops.end(), top) - rows);
        // end counts the row tops above the bottom: bottom 100 gives 3. The max turns a section
        // wholly above the view into an empty span; one below gets 0 to 0.
        spans[s].end = std::max(spans[s].first,
                                static_cast<int>(std::lower_bound(tops.begin(), tops.end() - 1, bottom) - tops.begin()));
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        const auto& span = spans[static_cast<std::size_t>(it->first.section)];
        if (it->first.row >= span.first && it->first.row < span.end) {
            ++it;
            continue;
        }
        // Sent to the pool before new rows are asked for, so cellFor's data source can dequeue it.
        recycle(it->second);
        it = visible_.erase(it);
    }

    std::vector<std::shared_ptr<View>> placed;
    if (tableHeaderView_) placed.push_back(tableHeaderView_);
    const double width = frame().width;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& section = sections_[s];
        if (section.header && inView(section.headerY, section.headerHeight)) {
            section.header->setFrame({0, section.headerY, width, section.headerHeight});
            placed.push_back(section.header);
        }
        for (int r = spans[s].first; r < spans[s].end; ++r) {
            const IndexPath ip{static_cast<int>(s), r};
            auto cell = cellFor(ip);
            visible_[ip] = cell;
            placed.push_back(std::move(cell));
        }
        if (section.footer && inView(section.footerY, section.footerHeight)) {
            section.footer->setFrame({0, section.footerY, width, section.footerHeight});
            placed.push_back(section.footer);
        }
    }
    if (tableFooterView_) placed.push_back(tableFooterView_);

    // Subviews in screen order: what was laid out goes back on top, in the order of the content. A
    // cell scrolled out may have come straight back for another row.
    const bool inPlace = placed == placed_ && std::all_of(placed.begin(), placed.end(), [this](const auto& v) {
                             return v->superview() == this;
                         });
    // Re-adding every view places them on top in content order, above the background view kept at
    // index 0.
    if (!inPlace) {
        for (const auto& v : placed_) unplace(*v);
        for (const auto& v : placed) addSubview(v);
        placed_ = std::move(placed);
    }
    placeInfiniteScrolling();
    // Recorded so layoutIfNeeded can tell an unchanged viewport.
    tiled_ = Rect{contentOffset().x, top, width, frame().height};

    // A data source that makes new cells leaves the old ones here: a screenful of spares is enough.
    for (auto& [identifier, cells] : pool_) {
        // Keeps the last entries, as many as cells in view, and drops the oldest from the front:
        // 12 pooled with 8 in view loses 4; with none in view the pool empties.
        if (cells.size() > visible_.size()) {
            cells.erase(cells.begin(), cells.end() - static_cast<std::ptrdiff_t>(visible_.size()));
        }
    }
}

int TableView::numberOfSections() {
    layoutIfNeeded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    layoutIfNeeded();
    // A section out of range reads as having no rows.
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[static_cast<std::size_t>(section)].rows();
}

bool TableView::validRow(IndexPath ip) const {
    // Reads sections_ as they stand, so callers lay out first.
    return ip.section >= 0 && ip.section < static_cast<int>(sections_.size()) && ip.row >= 0 &&
           ip.row < sections_[static_cast<std::size_t>(ip.section)].rows();
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
    layoutIfNeeded();
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    layoutIfNeeded();
    // Compares by identity across the cells in view only.
    for (const auto& [ip, shown] : visible_) {
        if (shown.get() == &cell) return ip;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    out.reserve(visible_.size());
    for (const auto& [ip, cell] : visible_) out.push_back(cell);
    return out;
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
    layoutIfNeeded();
    if (!validRow(ip)) return {};
    const auto& tops = sections_[static_cast<std::size_t>(ip.section)].rowTops;
    const auto r = static_cast<std::size_t>(ip.row);
    return {0, tops[r], frame().width, tops[r + 1] - tops[r]};
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
    // Laying out comes first through rectForRowAtIndexPath, so validRow checks the fresh sections.
    const Rect row = rectForRowAtIndexPath(ip);
    if (!validRow(ip)) return;
    double y = contentOffset().y;
    if (position == TableViewScrollPosition::Top) {
        // Row at y 900 in content 1000 high with a 480-high frame: min(900, 520) gives 520.
        y = std::max(0.0, std::min(row.y, contentSize().height - frame().height));
    } else if (row.y < y || row.height > frame().height) {
        y = row.y;
    } else if (row.maxY() > y + frame().height) {
        y = row.maxY() - frame().height;
    }
    if (y != contentOffset().y) setContentOffset({contentOffset().x, y}, animated);
    // Tiles at once for the new offset, so cells for the row exist on return.
    layoutIfNeeded();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    if (auto it = pool_.find(identifier); it != pool_.end() && !it->second.empty()) {
        // Takes the oldest pooled cell; its selection was cleared in recycle.
        auto cell = it->second.front();
        it->second.erase(it->second.begin());
        cell->prepareForReuse();
        return cell;
    }
    // A fresh cell from the factory is returned without prepareForReuse.
    if (auto it = registered_.find(identifier); it != registered_.end()) return it->second();
    return nullptr;
}

void TableView::registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier) {
    // An empty factory removes the registration.
    if (factory) {
        registered_[identifier] = std::move(factory);
    } else {
        registered_.erase(identifier);
    }
}

void TableView::markSelected(IndexPath ip, bool selected) {
    if (selected) {
        selected_.insert(ip);
    } else {
        selected_.erase(ip);
    }
    // While a reload is pending the visible cells are about to be recycled, and cellFor applies
    // selected_ to their replacements.
    if (auto it = visible_.find(ip); !dirty_ && it != visible_.end()) it->second->setSelected(selected);
}

bool TableView::multipleSelectionNow() const {
    // Editing switches which flag decides.
    return editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
}

void TableView::selectRowAtIndexPath(IndexPath ip, bool) {
    layoutIfNeeded();
    if (!validRow(ip)) return;
    if (!multipleSelectionNow()) {
        for (auto other : std::vector<IndexPath>(selected_.begin(), selected_.end())) markSelected(other, false);
    }
    markSelected(ip, true);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool) { markSelected(ip, false); }

std::optional<IndexPath> TableView::indexPathForSelectedRow() {
    layoutIfNeeded();
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() {
    layoutIfNeeded();
    return {selected_.begin(), selected_.end()};
}

bool TableView::userSelectRow(IndexPath ip) {
    layoutIfNeeded();
    if (!validRow(ip)) return false;
    // During editing, the multiple-selection flag alone is enough to make taps select.
    const bool selectable = editing_ ? allowsSelectionDuringEditing_ || allowsMultipleSelectionDuringEditing_
                                     : allowsSelection_;
    if (!selectable) return false;
    auto keep = weak_from_this().lock();
    auto dl = delegate();
    // Where several may be selected, tapping a selected row deselects it and tells the delegate.
    if (multipleSelectionNow() && selected_.contains(ip)) {
        markSelected(ip, false);
        if (dl) dl->tableViewDidDeselectRowAtIndexPath(*this, ip);
        return true;
    }
    if (!multipleSelectionNow()) {
        for (auto other : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            // Skipping the tapped row means a row already selected alone is not deselected, though
            // the delegate is told it was selected again.
            if (other == ip) continue;
            markSelected(other, false);
            if (dl) dl->tableViewDidDeselectRowAtIndexPath(*this, other);
        }
    }
    markSelected(ip, true);
    if (dl) dl->tableViewDidSelectRowAtIndexPath(*this, ip);
    return true;
}

}  // namespace platform::ui
