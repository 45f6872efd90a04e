/*
 * Implements the shared region picker: a hidden text field whose input view is a three-wheel
 * picker of province, city and district, with a 完成/取消 bar above it. Each showing rebuilds the
 * field and picker, moves the view onto the calling screen, rereads the province list and opens
 * the keyboard, then stores the handlers and a weak pointer to the screen. Picking a province
 * refills the cities and, from the kept city row, the districts. 完成 reads the three selected rows
 * for the value handler, while 取消 or the field ending editing runs the cancel handler. Every exit
 * clears both handlers, so at most one of them runs per showing.
 */
#include "commands/TVMpickerAddressView.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace tracker {

using platform::ui::Color;
using platform::ui::PickerView;
using platform::ui::Rect;
using platform::ui::View;

namespace {

constexpr const char* kProvinceList = "Address.plist";
// The list of every province, city and district is some 130 KiB.
constexpr std::size_t kProvinceListCap = 2 * 1024 * 1024;
// The one province whose city and district are never handed back.
constexpr const char* kCityless = "澳门";

// A negative or out-of-range row yields the shared empty text. For example, row 5 of a three-city
// list gives "".
const std::string& at(const std::vector<std::string>& texts, int row) {
    static const std::string empty;
    return row >= 0 && row < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(row)] : empty;
}

}  // namespace

const std::vector<std::string>& TVMpickerAddressView::provinces() {
    static const std::vector<std::string> names = {
        "北京", "天津", "上海", "重庆", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "江苏", "浙江",
        "安徽", "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "四川", "贵州",
        "云南", "西藏", "陕西", "甘肃", "青海", "宁夏", "新疆", "香港", "澳门", "台湾"};
    return names;
}

TVMpickerAddressView::TVMpickerAddressView(Rect frame) : View(frame) {}

std::shared_ptr<TVMpickerAddressView> TVMpickerAddressView::shareInstancePickerAddressByctrl(
    const std::shared_ptr<platform::ui::ViewController>& screen, ValueHandler block, std::function<void()> cancelled) {
    // One picker for the process. A null screen returns it, possibly null, without showing
    // anything.
    static std::shared_ptr<TVMpickerAddressView> shared;
    if (!screen) return shared;
    if (!shared) {
        shared = std::make_shared<TVMpickerAddressView>();
        shared->setBackgroundColor(Color::rgb(0.94, 0.94, 0.94));
        shared->setUserInteractionEnabled(true);
    }
    screen->view()->endEditing(true);
    // Rebuilding resets both rows to 0, which is why each showing starts at the first province.
    shared->createPickerView();
    // Removing first lets the same view move from one screen to another.
    shared->removeFromSuperview();
    screen->view()->addSubview(shared);
    // Read after the rebuild, because it selects from the rows just reset to 0.
    shared->getPickerData();
    shared->textfield_->becomeFirstResponder();
    shared->valueBlock_ = std::move(block);
    shared->cancelled_ = std::move(cancelled);
    shared->ctrl_ = screen;
    // The wheels reload so they show the freshly read columns.
    shared->pickerView_->reloadAllComponents();
    return shared;
}

void TVMpickerAddressView::createPickerView() {
    row_ = 0;
    row1_ = 0;
    if (textfield_) {
        textfield_->resignFirstResponder();
        textfield_->removeFromSuperview();
    }
    // A new hidden field each time. The picker becomes its keyboard and the bar its accessory.
    textfield_ = std::make_shared<platform::ui::TextField>(Rect{0, 0, 10, 10});
    textfield_->setHidden(true);
    addSubview(textfield_);
    pickerView_ = std::make_shared<PickerView>();
    // Requires that the view be owned by a shared pointer, as the shared instance is.
    auto self = std::static_pointer_cast<TVMpickerAddressView>(shared_from_this());
    textfield_->setDelegate(self);
    pickerView_->setDelegate(self);
    pickerView_->setDataSource(self);
    textfield_->setInputView(pickerView_);
    textfield_->setInputAccessoryView(makeBar());
}

std::shared_ptr<View> TVMpickerAddressView::makeBar() {
    const double width = platform::ui::screen().size.width;
    auto bar = std::make_shared<View>(Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(Color::black());
    std::weak_ptr<TVMpickerAddressView> weak = std::static_pointer_cast<TVMpickerAddressView>(shared_from_this());
    auto button = [&](const char* title, Rect frame, void (TVMpickerAddressView::*action)()) {
        auto item = std::make_shared<platform::ui::Button>(frame);
        item->setTitle(title);
        item->setTitleColor(Color::white());
        // The buttons hold the picker weakly, so the bar does not keep it alive.
        item->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak, action](platform::ui::Control&) {
            if (auto picker = weak.lock()) ((*picker).*action)();
        });
        bar->addSubview(item);
    };
    button("完成", {5, 0, 50, kBarHeight}, &TVMpickerAddressView::dismiss);
    // 完成 sits at the left edge and 取消 50 points wide at the right edge.
    button("取消", {width - 55, 0, 50, kBarHeight}, &TVMpickerAddressView::quxiao);
    return bar;
}

void TVMpickerAddressView::getPickerData() {
    // Cleared before the dictionary is replaced, because it points into the old one.
    selectedArray_ = nullptr;
    const auto list = platform::ui::ImageStore::shared().resources().read(kProvinceList, kProvinceListCap);
    // A missing or unreadable list leaves no dictionary, so only the provinces show and the other
    // two wheels are empty.
    pickerDic_ = list ? platform::xml::PlistValue::parse(*list) : std::nullopt;
    provinceArray_ = provinces();
    selectProvince(row_);
    fillTowns(row1_);
}

void TVMpickerAddressView::selectProvince(int row) {
    selectedArray_ = nullptr;
    cityArray_.clear();
    const auto* entry = pickerDic_ ? pickerDic_->find(at(provinceArray_, row)) : nullptr;
    if (!entry || entry->items().empty()) return;
    // The first item of the province's entry is its city dictionary, and the cities follow that
    // dictionary's entry order.
    selectedArray_ = &entry->items().front();
    for (const auto& [city, towns] : selectedArray_->entries()) cityArray_.push_back(city);
}

void TVMpickerAddressView::fillTowns(int cityRow) {
    townArray_.clear();
    if (!selectedArray_ || cityArray_.empty()) return;
    // The blank first row makes district row 0 the empty text. For example, a city with two
    // districts fills three rows.
    townArray_.emplace_back();
    if (const auto* towns = selectedArray_->find(at(cityArray_, cityRow))) {
        for (const auto& town : towns->items()) townArray_.push_back(town.text());
    }
}

const std::vector<std::string>& TVMpickerAddressView::column(int component) const {
    if (component == 0) return provinceArray_;
    // Any component other than 0 and 1 reads the districts.
    return component == 1 ? cityArray_ : townArray_;
}

int TVMpickerAddressView::pickerViewNumberOfRowsInComponent(PickerView&, int component) {
    return static_cast<int>(column(component).size());
}

std::shared_ptr<View> TVMpickerAddressView::pickerViewViewForRowForComponentReusingView(PickerView&, int row,
                                                                                        int component,
                                                                                        std::shared_ptr<View>) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(at(column(component), row));
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setFont(platform::ui::Font::system(kRowFontSize));
    return label;
}

double TVMpickerAddressView::pickerViewWidthForComponent(PickerView&, int component) {
    const double third = platform::ui::screen().size.width / 3;
    // For example, a 375-point screen gives widths 115, 125 and 125.
    return component == 0 ? third - 10 : third;
}

void TVMpickerAddressView::pickerViewDidSelectRowInComponent(PickerView& picker, int row, int component) {
    if (component == 0) {
        row_ = row;
        selectProvince(row);
        // The city row stays where it stood as far as the new province has cities.
        row1_ = std::clamp(picker.selectedRowInComponent(1), 0, std::max(0, static_cast<int>(cityArray_.size()) - 1));
        fillTowns(row1_);
    } else if (component == 1) {
        row1_ = row;
        fillTowns(row);
        // A new city sends the district wheel back to the blank row.
        picker.selectRow(0, 2, true);
    }
    picker.reloadComponent(1);
    picker.reloadComponent(2);
}

void TVMpickerAddressView::dismiss() {
    if (!pickerView_) return;
    const std::string province = at(provinceArray_, pickerView_->selectedRowInComponent(0));
    std::string city = at(cityArray_, pickerView_->selectedRowInComponent(1));
    std::string district = at(townArray_, pickerView_->selectedRowInComponent(2));
    // A district that repeats the city is dropped.
    if (city == district) district.clear();
    if (province == kCityless) {
        city.clear();
        district.clear();
    }
    // The handler is taken before `close` clears it, and it runs only while the screen still
    // lives.
    auto block = std::exchange(valueBlock_, nullptr);
    if (auto screen = close(); screen && block) block(screen, province, city, district);
}

void TVMpickerAddressView::quxiao() {
    // Taken before `close` clears it, like 完成's handler.
    auto cancelled = std::exchange(cancelled_, nullptr);
    if (close() && cancelled) cancelled();
}

void TVMpickerAddressView::textFieldDidEndEditing(platform::ui::TextField&) {
    // 完成 and 取消 have let their handlers go before the field ends editing.
    auto cancelled = std::exchange(cancelled_, nullptr);
    // Once editing ends without 完成, the value handler can no longer run.
    valueBlock_ = nullptr;
    if (ctrl_.lock() && cancelled) cancelled();
}

std::shared_ptr<platform::ui::ViewController> TVMpickerAddressView::close() {
    // Keeps this view alive while the handlers are dropped and the field resigns.
    auto keep = shared_from_this();
    valueBlock_ = nullptr;
    cancelled_ = nullptr;
    if (textfield_) textfield_->resignFirstResponder();
    return ctrl_.lock();
}

}  // namespace tracker
