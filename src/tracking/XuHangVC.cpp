/*
 * Shows the range note as a scroll view holding a bold centred title, the six-line explanation and
 * a bar whose one button dismisses the screen. Label heights come from measuring their text at the
 * label widths. The bar is a subview of the scroll view and is moved on every scroll, so it stays
 * at the visible bottom.
 */
#include "tracking/XuHangVC.h"

#include <array>

#include "platform/kits/PhoneServices.h"
#include "platform/ui/Button.h"
#include "util/XRControl.h"

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Rect;

constexpr std::array<const char*, 6> kLines{
    "1.续航里程计算：根据实际骑行的公里数和电池耗电导致电压变化的情况来计算，车辆骑行的公里数越长耗电越多则里程计算越精准，骑行的公里数越短耗电越少则里程计算误差越大。",
    "2.由于涉及到对电动车电池电压的计算，很多外在因素会影响到电池电压的变化。例如下方这些因素：",
    "    a) 电池的电压跳变",
    "    b) 电池老化，导致放电曲线异常",
    "    c) 用车习惯爬坡、载重、速度等",
    "3.电动车电瓶的电池电量需要大数据支持，设备正确安装到电动车上后，正常骑行超过7天，续航里程的计算才会比较准确。",
};

}  // namespace

std::string XuHangVC::explanation() {
    std::string text;
    for (const char* line : kLines) {
        // The separator goes before each line but the first, so six lines give five carriage
        // returns and none trails.
        if (!text.empty()) text += '\r';
        text += line;
    }
    return text;
}

void XuHangVC::viewDidLoad() {
    configUI();
    platform::kits::phoneServices().setStatusBarStyle(platform::kits::StatusBarStyle::LightContent);
}

void XuHangVC::configUI() {
    const Rect screenBounds = view()->bounds();
    const double width = screenBounds.width;

    scrollView_ = std::make_shared<platform::ui::ScrollView>(screenBounds);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(Color::rgb255(226, 226, 226));
    view()->addSubview(scrollView_);

    titlelabel_ = std::make_shared<platform::ui::Label>(Rect{}, "续航里程的计算说明");
    titlelabel_->setTextColor(Color::black());
    titlelabel_->setFont(platform::ui::Font::boldSystem(20));
    titlelabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    // A maximum height of 0 leaves the height open; only the width limits the measured text.
    const auto titleSize =
        XRControl::labelAutoCalculateRectWithFontMaxSize(titlelabel_->text(), titlelabel_->font(), {width - 20, 0});
    titlelabel_->setFrame({10, 40, width - 20, titleSize.height});
    scrollView_->addSubview(titlelabel_);

    textView_ = std::make_shared<platform::ui::Label>(Rect{}, explanation());
    textView_->setTextColor(Color::darkGray());
    textView_->setFont(platform::ui::Font::system(17));
    textView_->setNumberOfLines(0);
    const auto textSize =
        XRControl::labelAutoCalculateRectWithFontMaxSize(textView_->text(), textView_->font(), {width - 40, 0});
    // The text starts 20 points under the title: with the title's height h, at 60 + h.
    const double textTop = titlelabel_->frame().y + titlelabel_->frame().height + 20;
    textView_->setFrame({20, textTop, width - 40, textSize.height});
    scrollView_->addSubview(textView_);
    // Room under the text, so that its end scrolls clear of the bar.
    scrollView_->setContentSize({width, textTop + textSize.height + kBarHeight});

    auto bar = std::make_shared<platform::ui::View>();
    bar->setBackgroundColor(Color::rgb255(100, 189, 6));
    // On a 375-point-wide screen the button sits at x 87.5, y 25, centred in the bar.
    auto button = std::make_shared<platform::ui::Button>(Rect{width / 2 - 100, kBarHeight / 2 - 25, 200, 50});
    button->setBackgroundColor(Color::rgb255(40, 176, 29));
    button->setCornerRadius(10);
    button->setClipsToBounds(true);
    button->setTitle("我知道了");
    button->setTitleColor(Color::white());
    // The tap handler holds the screen weakly, so the button does not keep it alive, and a tap
    // after the screen is gone does nothing. shared_from_this needs the screen to be owned by a
    // shared_ptr already.
    std::weak_ptr<XuHangVC> weak = std::static_pointer_cast<XuHangVC>(shared_from_this());
    button->addTarget(platform::ui::ControlEvent::TouchUpInside, [weak](platform::ui::Control&) {
        if (auto note = weak.lock()) note->btnClick();
    });
    bar->addSubview(button);
    scrollView_->addSubview(bar);
    // The bar stays on the screen's bottom edge while the text scrolls under it.
    const auto pin = [bar, width, height = screenBounds.height](platform::ui::ScrollView& scroll) {
        // With screen height H and content offset y, the bar's top is y + H - 100.
        bar->setFrame({0, scroll.contentOffset().y + height - kBarHeight, width, kBarHeight});
    };
    // Places the bar once now, since the handler only runs on scrolling.
    pin(*scrollView_);
    scrollView_->setDidScroll(pin);
}

void XuHangVC::btnClick() { dismissViewControllerAnimated(true); }

}  // namespace tracker
