#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/xml/PlistValue.h"

namespace tracker {

// The region picker: one view for the whole process, whose wheels of province, city and
// district stand in for the keyboard of a hidden text field, under a bar with "完成" and "取消".
// The cities and districts come from the province list "Address.plist" of the resource folder,
// read at each showing; the provinces and their order are fixed here.
class TVMpickerAddressView : public platform::ui::View,
                             public platform::ui::PickerViewDataSource,
                             public platform::ui::PickerViewDelegate,
                             public platform::ui::TextFieldDelegate {
public:
    // The caller's answer to 完成: the calling screen, the province, the city and the district,
    // a missing part being the empty text.
    using ValueHandler = std::function<void(const std::shared_ptr<platform::ui::ViewController>& screen,
                                            const std::string& province, const std::string& city,
                                            const std::string& district)>;
    static constexpr double kBarHeight = 38;
    static constexpr double kRowFontSize = 15;

    // Shows the shared picker over the screen, started over at 北京. The screen is held weakly:
    // once it is gone neither handler runs. 完成 runs `block`; 取消, or another field taking the
    // keyboard, runs `cancelled`. Either closes the picker and lets both handlers go. Without a
    // screen nothing is shown.
    static std::shared_ptr<TVMpickerAddressView> shareInstancePickerAddressByctrl(
        const std::shared_ptr<platform::ui::ViewController>& screen, ValueHandler block,
        std::function<void()> cancelled = {});
    static const std::vector<std::string>& provinces();

    explicit TVMpickerAddressView(platform::ui::Rect frame = {});

    void createPickerView();
    void getPickerData();
    // 完成 and 取消.
    void dismiss();
    void quxiao();

    const std::shared_ptr<platform::ui::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<platform::ui::TextField>& textfield() const { return textfield_; }
    const std::vector<std::string>& cityArray() const { return cityArray_; }
    const std::vector<std::string>& townArray() const { return townArray_; }

    int numberOfComponentsInPickerView(platform::ui::PickerView&) override { return 3; }
    int pickerViewNumberOfRowsInComponent(platform::ui::PickerView&, int component) override;
    std::shared_ptr<platform::ui::View> pickerViewViewForRowForComponentReusingView(
        platform::ui::PickerView&, int row, int component, std::shared_ptr<platform::ui::View> reusing) override;
    double pickerViewWidthForComponent(platform::ui::PickerView& picker, int component) override;
    void pickerViewDidSelectRowInComponent(platform::ui::PickerView&, int row, int component) override;

    void textFieldDidEndEditing(platform::ui::TextField&) override;

private:
    // The texts of a column.
    const std::vector<std::string>& column(int component) const;
    // The cities of the province at the row; none when the list has no entry for it.
    void selectProvince(int row);
    // The blank row, then the districts of the city at the row of the selected province.
    void fillTowns(int cityRow);
    std::shared_ptr<platform::ui::View> makeBar();
    // Puts the picker down and lets the handlers go; the screen, when it still lives.
    std::shared_ptr<platform::ui::ViewController> close();

    int row_ = 0;
    int row1_ = 0;
    std::shared_ptr<platform::ui::PickerView> pickerView_;
    ValueHandler valueBlock_;
    std::function<void()> cancelled_;
    std::weak_ptr<platform::ui::ViewController> ctrl_;
    std::shared_ptr<platform::ui::TextField> textfield_;
    std::optional<platform::xml::PlistValue> pickerDic_;
    std::vector<std::string> provinceArray_;
    std::vector<std::string> cityArray_;
    std::vector<std::string> townArray_;
    // The city dictionary of the selected province; null when it has none.
    const platform::xml::PlistValue* selectedArray_ = nullptr;
};

}  // namespace tracker
