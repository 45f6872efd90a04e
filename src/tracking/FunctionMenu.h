#pragma once

#include <functional>
#include <memory>

#include "platform/core/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "service/records/Car.h"

namespace tracker {

// The tracking screen's floating panel behind "功能.png": opens into up to three items (the
// route button, the arm state and the external power, as the device was at load) and closes
// itself 4 seconds later. The screen is told of every open and close. Made with create().
class FunctionMenu : public std::enable_shared_from_this<FunctionMenu> {
public:
    static constexpr platform::Duration kAutoClose = std::chrono::seconds(4);
    static constexpr platform::Duration kItemClose = std::chrono::milliseconds(300);
    static constexpr platform::Duration kRouteClose = std::chrono::milliseconds(500);
    static constexpr platform::Duration kCloseEnd = std::chrono::milliseconds(300);

    using Toggled = std::function<void(bool open)>;

    // `screenWidth` places the panel at the top right; `routeAction` is the route button's.
    static std::shared_ptr<FunctionMenu> create(const Car& car, double screenWidth, std::function<void()> routeAction,
                                                Toggled toggled);
    ~FunctionMenu();

    static bool hasArmItem(const Car& car);
    static bool hasPowerItem(const Car& car);

    // Opens a closed menu, closes an open one.
    void moreBtnClick();
    // Closes the menu after the delay, if it is still open then.
    void delay1(platform::Duration after);
    void getMyLocation1() { delay1(kItemClose); }
    void getVoltage() { delay1(kItemClose); }

    bool isOpen() const { return moreBtn_->isSelected(); }
    int flag() const { return flag_; }
    const std::shared_ptr<platform::ui::Button>& moreBtn() const { return moreBtn_; }
    const std::shared_ptr<platform::ui::Button>& locationBtn() const { return locationBtn_; }
    const std::shared_ptr<platform::ui::Button>& locationBtn1() const { return locationBtn1_; }
    const std::shared_ptr<platform::ui::Button>& locationBtn2() const { return locationBtn2_; }
    const std::shared_ptr<platform::ui::Label>& label1() const { return label1_; }
    const std::shared_ptr<platform::ui::Label>& label2() const { return label2_; }
    const std::shared_ptr<platform::ui::Label>& label3() const { return label3_; }
    const std::shared_ptr<platform::Timer>& mainBtnTimer() const { return mainBtnTimer_; }

private:
    FunctionMenu(double screenWidth, Toggled toggled) : screenWidth_(screenWidth), toggled_(std::move(toggled)) {}
    void build(const Car& car, std::function<void()> routeAction);
    void layOut(bool arm, bool power);
    void open();
    void close();
    void endClose();
    void setItemsShown(bool shown);

    double screenWidth_;
    Toggled toggled_;
    int flag_ = 1;
    std::shared_ptr<platform::ui::Button> moreBtn_;
    std::shared_ptr<platform::ui::Button> locationBtn_;
    std::shared_ptr<platform::ui::Button> locationBtn1_;
    std::shared_ptr<platform::ui::Button> locationBtn2_;
    std::shared_ptr<platform::ui::Label> label1_;
    std::shared_ptr<platform::ui::Label> label2_;
    std::shared_ptr<platform::ui::Label> label3_;
    std::shared_ptr<platform::Timer> mainBtnTimer_;
    std::shared_ptr<platform::Timer> delay1_;
    std::shared_ptr<platform::Timer> delay_;
};

}  // namespace tracker
