/*
 * Builds and runs the tracking screen's function panel. create makes the menu under a shared
 * pointer before calling build, because build and every timer use weak_from_this, which is empty
 * during construction. Tapping the panel flips its selected state. open widens the panel, shows
 * the items and arms a 4-second auto close. close shrinks the panel, fades the items and schedules
 * endClose, which hides them and restores the closed look.
 */
#include "tracking/FunctionMenu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/RunLoop.h"

namespace tracker {

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::ControlEvent;
using platform::ui::ControlState;
using platform::ui::Label;
using platform::ui::Rect;

// Only these models can show the arm item.
constexpr std::array<std::string_view, 3> kArmModels{"GT02D电动车", "ZI06R", "RI02D电动车"};
// These models never show the power item.
constexpr std::array<std::string_view, 7> kNoPowerModels{"ZA03D", "GT03A", "GT03D", "ZE03Dudiz", "VE03V+", "DU03RE", "H1"};
const Color kOn = Color::rgb255(100, 189, 6);
const Color kGrey = Color::rgb(0.6, 0.6, 0.6);

template <std::size_t N>
bool listed(const Car& car, const std::array<std::string_view, N>& models) {
    const auto model = car.view(Car::model).value_or(std::string_view{});
    return std::find(models.begin(), models.end(), model) != models.end();
}

std::shared_ptr<Label> caption(const std::string& text, Color color) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setTextColor(color);
    label->setFont(platform::ui::Font::boldSystem(12));
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    return label;
}

}  // namespace

bool FunctionMenu::hasArmItem(const Car& car) { return listed(car, kArmModels) && (car.integer(Car::ctrl) & 0x2) != 0; }

bool FunctionMenu::hasPowerItem(const Car& car) {
    // Either ctrl bit, 0x20 or 0x400, offers the power item.
    return (car.integer(Car::ctrl) & 0x420) != 0 && !listed(car, kNoPowerModels);
}

std::shared_ptr<FunctionMenu> FunctionMenu::create(const Car& car, double screenWidth, std::function<void()> routeAction,
                                                   Toggled toggled) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<FunctionMenu> menu(new FunctionMenu(screenWidth, std::move(toggled)));
    menu->build(car, std::move(routeAction));
    return menu;
}

FunctionMenu::~FunctionMenu() {
    // Invalidates any timer still set. The callbacks hold only weak pointers, so one that fires
    // late finds no menu.
    for (const auto& timer : {mainBtnTimer_, delay1_, delay_}) {
        if (timer) timer->invalidate();
    }
}

void FunctionMenu::build(const Car& car, std::function<void()> routeAction) {
    // Closures stored in buttons the menu owns capture a weak pointer, because a shared one would
    // form a cycle and keep the menu alive.
    std::weak_ptr<FunctionMenu> weak = weak_from_this();
    moreBtn_ = std::make_shared<Button>(Rect{screenWidth_ - 50, 10, 40, 40});
    moreBtn_->setCornerRadius(5);
    moreBtn_->setClipsToBounds(true);
    moreBtn_->setBackgroundImage("功能.png");
    moreBtn_->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto menu = weak.lock()) menu->moreBtnClick();
    });

    const long long stat = car.integer(Car::stat);
    locationBtn_ = std::make_shared<Button>();
    locationBtn_->setImage("单个定位白.png");
    locationBtn_->setHidden(true);
    locationBtn_->addTarget(ControlEvent::TouchUpInside,
                            [action = std::move(routeAction)](platform::ui::Control&) { action(); });
    label1_ = caption("我的位置", kGrey);

    // The arm and power captions and pictures reflect stat as it is now; nothing here updates them
    // later.
    const bool armed = (stat & 0x2) != 0;
    locationBtn1_ = std::make_shared<Button>();
    locationBtn1_->setImage(armed ? "已设防1.png" : "未设防.png");
    locationBtn1_->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto menu = weak.lock()) menu->getMyLocation1();
    });
    label2_ = caption(armed ? "已设防" : "已撤防", armed ? kOn : kGrey);

    const bool powered = (stat & 0x20) != 0;
    locationBtn2_ = std::make_shared<Button>();
    locationBtn2_->setImage(powered ? "闪电蓝.png" : "闪电红.png");
    locationBtn2_->setHidden(true);
    locationBtn2_->addTarget(ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto menu = weak.lock()) menu->getVoltage();
    });
    // A vol of "12.5" reads 外接电压12.5V; a missing vol gives 外接电压V.
    label3_ = caption(powered ? "外接电压" + car.get(Car::vol).value_or(std::string()) + "V" : "外接电源被切断",
                      powered ? kOn : Color::rgb255(178, 50, 61));

    const bool arm = hasArmItem(car);
    const bool power = hasPowerItem(car);
    // flag_ counts the items, 1 to 3, and picks the open panel's size.
    flag_ = 1 + (arm ? 1 : 0) + (power ? 1 : 0);
    layOut(arm, power);
    moreBtn_->addSubview(locationBtn_);
    moreBtn_->addSubview(label1_);
    if (arm) {
        moreBtn_->addSubview(locationBtn1_);
        moreBtn_->addSubview(label2_);
    }
    if (power) {
        moreBtn_->addSubview(locationBtn2_);
        moreBtn_->addSubview(label3_);
    }
    for (const auto& label : {label1_, label2_, label3_}) label->setHidden(true);
}

// Items sit where the open panel has them; the closed panel clips them.
void FunctionMenu::layOut(bool arm, bool power) {
    // Panel width follows the item count. Three items give 180 and put the route button at x 70;
    // two give 100 and x 30; one gives 40 and x 0.
    const double width = flag_ == 3 ? 180 : flag_ == 2 ? 100 : 40;
    const double left1 = (width - 40) / 2;
    locationBtn_->setFrame({left1, 20, 40, 40});
    label1_->setFrame({left1 - 5, 60, 50, 15});
    // With both items, arm sits at x 25 and power at 115. With only one, it takes the route
    // button's column.
    const double left2 = power ? 25 : left1;
    locationBtn1_->setFrame({left2, 90, 40, 40});
    label2_->setFrame({left2, 130, 40, 15});
    const double left3 = arm ? width - 25 - 40 : left1;
    locationBtn2_->setFrame({left3, 90, 40, 40});
    // The 100-wide caption is centred on the 40-wide button: left3 + 20 - 50.
    label3_->setFrame({left3 + 20 - 50, 130, 100, 15});
}

void FunctionMenu::moreBtnClick() {
    // Drops the normal-state picture before toggling; endClose puts it back.
    moreBtn_->setBackgroundImage(std::nullopt, ControlState::Normal);
    moreBtn_->setSelected(!moreBtn_->isSelected());
    if (moreBtn_->isSelected()) {
        open();
    } else {
        close();
    }
}

void FunctionMenu::delay1(platform::Duration after) {
    // A new tap's delay replaces any pending one.
    if (delay1_) delay1_->invalidate();
    std::weak_ptr<FunctionMenu> weak = weak_from_this();
    delay1_ = platform::mainLoop().after(after, [weak] {
        // Fires only if the menu still exists and is open, so a close made in the meantime is not
        // undone.
        if (auto menu = weak.lock(); menu && menu->isOpen()) menu->moreBtnClick();
    });
}

void FunctionMenu::open() {
    // A close still ending would hide the new items.
    if (delay_) delay_->invalidate();
    delay_.reset();
    std::weak_ptr<FunctionMenu> weak = weak_from_this();
    // Four seconds after opening, the same toggle closes a panel that is still open.
    mainBtnTimer_ = platform::mainLoop().after(kAutoClose, [weak] {
        if (auto menu = weak.lock(); menu && menu->isOpen()) menu->moreBtnClick();
    });
    moreBtn_->setBackgroundColor(Color::rgb255(233, 233, 233, 0.8));
    moreBtn_->setBackgroundImage(std::nullopt, ControlState::Selected);
    const auto top = moreBtn_->frame().y;
    // One item keeps the 40 x 40 size; both wider panels keep their right edge at screenWidth -
    // 15.
    if (flag_ == 2) moreBtn_->setFrame({screenWidth_ - 115, top, 100, 180});
    if (flag_ == 3) moreBtn_->setFrame({screenWidth_ - 195, top, 180, 180});
    setItemsShown(true);
    toggled_(true);
}

void FunctionMenu::close() {
    if (mainBtnTimer_) mainBtnTimer_->invalidate();
    mainBtnTimer_.reset();
    moreBtn_->setFrame({screenWidth_ - 55, moreBtn_->frame().y, 40, 40});
    setItemsShown(false);
    std::weak_ptr<FunctionMenu> weak = weak_from_this();
    // Items are only faded here; 300 ms later endClose hides them, unless open invalidates it
    // first.
    delay_ = platform::mainLoop().after(kCloseEnd, [weak] {
        if (auto menu = weak.lock()) menu->endClose();
    });
    toggled_(false);
}

void FunctionMenu::endClose() {
    delay_.reset();
    for (const auto& item : {locationBtn_, locationBtn1_, locationBtn2_}) item->setHidden(true);
    moreBtn_->setBackgroundColor(Color::clear());
    moreBtn_->setBackgroundImage("功能.png");
}

void FunctionMenu::setItemsShown(bool shown) {
    for (const auto& item : {locationBtn_, locationBtn1_, locationBtn2_}) {
        item->setAlpha(shown ? 1 : 0);
        // Only showing clears hidden; hiding waits for endClose.
        if (shown) item->setHidden(false);
    }
    for (const auto& label : {label1_, label2_, label3_}) label->setHidden(!shown);
}

}  // namespace tracker
