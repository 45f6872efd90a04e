/*
 * Rows come from fixed columns when any are set. Otherwise counts come from the data source and
 * titles from the delegate. selected_ holds one row per component and is refitted by fitSelection
 * after any data change, with -1 for an empty component. show hands the picker to PickerToolbar,
 * and done reports the joined selected texts to the done delegate.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/PickerToolbar.h"
#include "platform/ui/ViewText.h"

namespace platform::ui {

namespace {
// Depth-first search: the view itself first, then its children in order.
std::optional<std::string> firstLabelText(const std::shared_ptr<View>& v) {
    if (!v) return std::nullopt;
    if (auto* label = dynamic_cast<Label*>(v.get())) return label->text();
    for (const auto& child : v->subviews()) {
        if (auto t = firstLabelText(child)) return t;
    }
    return std::nullopt;
}
}  // namespace

double PickerViewDelegate::pickerViewWidthForComponent(PickerView& picker, int) {
    // The max avoids dividing by zero. Example: 3 components in a width of 320 give 106.67 each.
    const int n = std::max(1, picker.numberOfComponents());
    return picker.frame().width / n;
}

PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> d) {
    dataSource_ = std::move(d);
    fitSelection();
}

int PickerView::numberOfComponents() const {
    // Fixed columns take precedence over the data source.
    if (!columns_.empty()) return static_cast<int>(columns_.size());
    auto d = dataSource_.lock();
    // Negative counts from the data source become 0.
    return d ? std::max(0, d->numberOfComponentsInPickerView(const_cast<PickerView&>(*this))) : 0;
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (!columns_.empty()) {
        if (component < 0 || component >= numberOfComponents()) return 0;
        return static_cast<int>(columns_[static_cast<std::size_t>(component)].size());
    }
    auto d = dataSource_.lock();
    if (!d || component < 0 || component >= numberOfComponents()) return 0;
    return std::max(0, d->pickerViewNumberOfRowsInComponent(const_cast<PickerView&>(*this), component));
}

std::optional<std::string> PickerView::titleForRow(int row, int component) {
    if (!columns_.empty()) {
        if (row < 0 || row >= numberOfRowsInComponent(component)) return std::nullopt;
        return columns_[static_cast<std::size_t>(component)][static_cast<std::size_t>(row)];
    }
    auto d = delegate_.lock();
    if (!d || row < 0 || row >= numberOfRowsInComponent(component)) return std::nullopt;
    // A delegate title wins. Otherwise the text comes from the row view built with no view to
    // reuse.
    if (auto title = d->pickerViewTitleForRowForComponent(*this, row, component)) return viewText(std::move(title));
    return firstLabelText(d->pickerViewViewForRowForComponentReusingView(*this, row, component, nullptr));
}

void PickerView::fitSelection() {
    // Resizing keeps existing selections, and new components start at 0. Example: a selection of 7
    // in 5 rows becomes 4, a selection of -1 in 3 rows becomes 0, and 0 rows give -1.
    selected_.resize(static_cast<std::size_t>(numberOfComponents()), 0);
    for (std::size_t c = 0; c < selected_.size(); ++c) {
        const int rows = numberOfRowsInComponent(static_cast<int>(c));
        selected_[c] = rows == 0 ? -1 : std::clamp(selected_[c] < 0 ? 0 : selected_[c], 0, rows - 1);
    }
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= static_cast<int>(selected_.size())) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    // The selection vector can be shorter than the component count if the data grew without a
    // reload.
    if (component >= static_cast<int>(selected_.size())) fitSelection();
    selected_[static_cast<std::size_t>(component)] = row;
}

void PickerView::reloadAllComponents() { fitSelection(); }

// The index is ignored, and every component is refitted.
void PickerView::reloadComponent(int) { fitSelection(); }

void PickerView::userSelectRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    selectRow(row, component);
    // Holds a strong reference, when one exists, while the delegate runs.
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock()) d->pickerViewDidSelectRowInComponent(*this, row, component);
}

void PickerView::setColumns(std::vector<std::vector<std::string>> columns) {
    columns_ = std::move(columns);
    for (auto& column : columns_) {
        for (auto& title : column) title = viewText(std::move(title));
    }
    fitSelection();
}

std::string PickerView::resultText() {
    std::string result;
    // Components with no selection add nothing. Example: "A" and "1" give "A1".
    for (int c = 0; c < numberOfComponents(); ++c) result += titleForRow(selectedRowInComponent(c), c).value_or("");
    return result;
}

// The picker must be owned by a shared_ptr.
void PickerView::show() { PickerToolbar::present(std::static_pointer_cast<PickerView>(shared_from_this())); }

void PickerView::done() {
    auto keep = shared_from_this();
    // The picker stays on screen; removing it is left to the delegate.
    if (auto d = doneDelegate_.lock()) d->pickerDone(*this, resultText());
}

}  // namespace platform::ui
