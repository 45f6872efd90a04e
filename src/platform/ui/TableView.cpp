#include "platform/ui/TableView.h"

#include <algorithm>

namespace platform::ui {

double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& table, IndexPath) { return table.rowHeight(); }

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& table, int) {
    return table.sectionHeaderHeight();
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& table, int) {
    return table.sectionFooterHeight();
}

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), sectionHeaderHeight_(style == TableViewStyle::Grouped ? 28 : 22),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 28 : 0) {
    setBackgroundColor(Color::white());
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
    dataSource_ = std::move(d);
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
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void TableView::setEditing(bool editing, bool) {
    if (editing_ == editing) return;
    editing_ = editing;
    if (!editing) {
        for (auto ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) markSelected(ip, false);
    }
}

void TableView::reloadData() {
    dirty_ = true;
    selected_.clear();
}

void TableView::layoutIfNeeded() {
    if (!dirty_ || loading_) return;
    dirty_ = false;
    loading_ = true;
    auto keep = weak_from_this().lock();

    for (auto& section : cells_) {
        for (auto& cell : section) {
            if (!cell) continue;
            cell->removeFromSuperview();
            cell->setSelected(false);
            if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
        }
    }
    cells_.clear();
    for (auto& v : sectionViews_) v->removeFromSuperview();
    sectionViews_.clear();

    auto ds = dataSource();
    auto dl = delegate();
    const double width = frame().width;
    double y = 0;
    auto place = [&](const std::shared_ptr<View>& v, double height) {
        v->setFrame({0, y, width, height});
        addSubview(v);
        y += height;
    };
    if (tableHeaderView_) place(tableHeaderView_, tableHeaderView_->frame().height);

    const int sections = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // Sized before any cell is asked for, so the data source may read the counts meanwhile.
    cells_.resize(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        cells_[static_cast<std::size_t>(s)].resize(
            static_cast<std::size_t>(std::max(0, ds->tableViewNumberOfRowsInSection(*this, s))));
    }
    for (int s = 0; s < sections; ++s) {
        auto header = dl ? dl->tableViewViewForHeaderInSection(*this, s) : nullptr;
        if (!header) {
            if (auto title = ds->tableViewTitleForHeaderInSection(*this, s)) header = std::make_shared<Label>(Rect{}, *title);
        }
        const double headerHeight = dl ? dl->tableViewHeightForHeaderInSection(*this, s) : sectionHeaderHeight_;
        if (header) {
            place(header, headerHeight);
            sectionViews_.push_back(header);
        } else if (style_ == TableViewStyle::Grouped) {
            y += headerHeight;
        }

        auto& row = cells_[static_cast<std::size_t>(s)];
        for (std::size_t r = 0; r < row.size(); ++r) {
            const IndexPath ip{s, static_cast<int>(r)};
            auto cell = ds->tableViewCellForRowAtIndexPath(*this, ip);
            if (!cell) cell = std::make_shared<TableViewCell>();
            const double height = dl ? dl->tableViewHeightForRowAtIndexPath(*this, ip) : rowHeight_;
            place(cell, height);
            cell->contentView()->setFrame(cell->bounds());
            cell->setSelected(selected_.contains(ip));
            row[r] = std::move(cell);
        }

        auto footer = dl ? dl->tableViewViewForFooterInSection(*this, s) : nullptr;
        if (!footer) {
            if (auto title = ds->tableViewTitleForFooterInSection(*this, s)) footer = std::make_shared<Label>(Rect{}, *title);
        }
        const double footerHeight = dl ? dl->tableViewHeightForFooterInSection(*this, s) : sectionFooterHeight_;
        if (footer) {
            place(footer, footerHeight);
            sectionViews_.push_back(footer);
        } else {
            y += footerHeight;
        }
    }
    if (tableFooterView_) place(tableFooterView_, tableFooterView_->frame().height);
    setContentSize({width, y});
    placeInfiniteScrolling();
    loading_ = false;
}

int TableView::numberOfSections() {
    layoutIfNeeded();
    return static_cast<int>(cells_.size());
}

int TableView::numberOfRowsInSection(int section) {
    layoutIfNeeded();
    if (section < 0 || section >= static_cast<int>(cells_.size())) return 0;
    return static_cast<int>(cells_[static_cast<std::size_t>(section)].size());
}

bool TableView::validRow(IndexPath ip) const {
    return ip.section >= 0 && ip.section < static_cast<int>(cells_.size()) && ip.row >= 0 &&
           ip.row < static_cast<int>(cells_[static_cast<std::size_t>(ip.section)].size());
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
    layoutIfNeeded();
    if (!validRow(ip)) return nullptr;
    return cells_[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)];
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    layoutIfNeeded();
    for (std::size_t s = 0; s < cells_.size(); ++s) {
        for (std::size_t r = 0; r < cells_[s].size(); ++r) {
            if (cells_[s][r].get() == &cell) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (const auto& section : cells_) {
        for (const auto& cell : section) {
            if (cell) out.push_back(cell);
        }
    }
    return out;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    if (auto it = pool_.find(identifier); it != pool_.end() && !it->second.empty()) {
        auto cell = it->second.front();
        it->second.erase(it->second.begin());
        cell->prepareForReuse();
        return cell;
    }
    if (auto it = registered_.find(identifier); it != registered_.end()) return it->second();
    return nullptr;
}

void TableView::registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier) {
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
    if (!dirty_ && validRow(ip)) {
        if (auto& cell = cells_[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]) {
            cell->setSelected(selected);
        }
    }
}

bool TableView::multipleSelectionNow() const {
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
    const bool selectable = editing_ ? allowsSelectionDuringEditing_ || allowsMultipleSelectionDuringEditing_
                                     : allowsSelection_;
    if (!selectable) return false;
    auto keep = weak_from_this().lock();
    auto dl = delegate();
    if (multipleSelectionNow() && selected_.contains(ip)) {
        markSelected(ip, false);
        if (dl) dl->tableViewDidDeselectRowAtIndexPath(*this, ip);
        return true;
    }
    if (!multipleSelectionNow()) {
        for (auto other : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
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
