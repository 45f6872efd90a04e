#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerDoneDelegate.h"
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
// The data source and delegate are held weakly. Given fixed columns of texts it is its own data
// source; shown at the bottom of the window its done button reports the selected texts.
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

    // Columns of texts that stand in for a data source and a delegate.
    void setColumns(std::vector<std::vector<std::string>> columns);
    void setDoneDelegate(std::weak_ptr<PickerDoneDelegate> d) { doneDelegate_ = std::move(d); }
    // The selected texts of all columns joined without separator.
    std::string resultText();
    void show();
    // The done button: tells the done delegate the result; the screen removes the picker.
    void done();
    void remove() { removeFromSuperview(); }

private:
    void fitSelection();

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> selected_;
    std::vector<std::vector<std::string>> columns_;
    std::weak_ptr<PickerDoneDelegate> doneDelegate_;
};

}  // namespace platform::ui
