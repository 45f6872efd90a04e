#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, int /*row*/, int /*component*/) {
        return std::nullopt;
    }
    // A row drawn by the delegate; its text (a Label inside it) is the row's text.
    virtual std::shared_ptr<View> pickerViewViewForRowForComponentReusingView(PickerView&, int /*row*/,
                                                                             int /*component*/,
                                                                             std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual double pickerViewWidthForComponent(PickerView& picker, int component);
    virtual void pickerViewDidSelectRowInComponent(PickerView&, int /*row*/, int /*component*/) {}
};

// Wheels of rows. A programmatic selection tells the delegate nothing; a user pick does.
// The data source and delegate are held weakly.
class PickerView : public View {
public:
    explicit PickerView(Rect frame = {});

    void setDataSource(std::weak_ptr<PickerViewDataSource> d);
    void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); }

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    // The row's title, or the text of the row's view.
    std::optional<std::string> titleForRow(int row, int component);
    int selectedRowInComponent(int component) const;
    // Out-of-range rows are ignored.
    void selectRow(int row, int component, bool animated = false);
    void reloadAllComponents();
    void reloadComponent(int component);

    void userSelectRow(int row, int component);

private:
    void fitSelection();

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> selected_;
};

}  // namespace platform::ui
