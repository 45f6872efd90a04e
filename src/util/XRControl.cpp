/*
 * Helpers behind the app's screens: user messages in three styles, phone numbers checked and
 * dialled, values kept in the platform preferences, images scaled, text measured, and character
 * tests. The functions keep no state of their own. The dialler is kept as a hidden, tagged web
 * view inside the caller's view, and the error indicator stays alive until the hide that is
 * scheduled for it on the main loop.
 */
#include "util/XRControl.h"

#include <unicode/utf8.h>

#include <algorithm>

#include "platform/core/Preferences.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/kits/PhoneServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebView.h"
#include "util/QNBUTL.h"
#include "util/StringExtensions.h"

namespace tracker {
namespace {

std::string breakAfterCommas(const std::string& text) {
    std::string out;
    static constexpr std::string_view kComma = "，";
    for (std::size_t i = 0; i < text.size();) {
        // Only the full-width comma gets a line break after it; all other bytes are copied one at
        // a time, and multi-byte characters stay intact because the comma's three-byte form cannot
        // begin inside another character.
        if (std::string_view(text).substr(i).starts_with(kComma)) {
            out += kComma;
            out += '\n';
            i += kComma.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

void showErrorIndicator(const std::string& text) {
    auto hud = std::make_shared<platform::ui::Hud>(text, platform::ui::Hud::Mode::TextOnly);
    hud->setDimBackground(false);
    // If the indicator cannot be shown, no hide is scheduled.
    if (!hud->show(true)) return;
    // The closure holds the shared indicator, which keeps it alive until it hides.
    platform::mainLoop().after(XRControl::kErrorIndicatorDuration, [hud] { hud->hide(true); });
}

}  // namespace

void XRControl::showMessage(const std::optional<std::string>& text, int type) {
    if (!text || text->empty()) return;
    // 0 shows an alert with one button, 1 a bottom toast with breaks after commas, and 2 the
    // indicator; other types show nothing, as do none and empty text.
    switch (type) {
        case 0:
            platform::ui::AlertView::create("提示", *text, {}, std::nullopt, {"确定"})->show();
            break;
        case 1:
            platform::ui::Toast::show(breakAfterCommas(*text), kBottomToastDuration, std::nullopt,
                                      platform::ui::Toast::Position::Bottom);
            break;
        case 2:
            showErrorIndicator(*text);
            break;
        default:
            break;
    }
}

bool XRControl::checkPhoneNumber(std::string_view text) {
    // Whole-text match: 1 followed by ten digits, 11 digits in all.
    return StringExtensions::matchesWhole(text, R"(^(1)\d{10}$)");
}

void XRControl::saveLocalData(const std::string& value, const std::string& key) {
    // The argument order is value first, then key.
    platform::writePreference(key, value);
}

void XRControl::removeLocalData(const std::string& key) { platform::erasePreference(key); }

std::optional<std::string> XRControl::getLocalData(const std::string& key) { return platform::preferences().get(key); }

void XRControl::makeCall(const std::shared_ptr<platform::ui::View>& view, const std::string& phoneNumber) {
    // Tablets get a toast instead of a call.
    if (platform::kits::deviceInfo().isTablet()) {
        showMessage("该设备不支持拨打电话功能", 1);
        return;
    }
    dial(view, phoneNumber);
}

void XRControl::dial(const std::shared_ptr<platform::ui::View>& view, const std::string& written) {
    if (!view) return;
    // Numbers are often written in groups: "138 0000 0000", "138-0000-0000".
    std::string phoneNumber = written;
    std::erase_if(phoneNumber, [](char c) { return c == ' ' || c == '-'; });
    // After stripping, "12 34-56" becomes "123456"; any other character, letters included, refuses
    // the number with an alert.
    if (!isDialNumber(phoneNumber)) {
        QNBUTL::alert(std::string(kNotADialNumber));
        return;
    }
    // One dialler per view: a second call reuses it instead of piling up web views.
    auto dialer = std::dynamic_pointer_cast<platform::ui::WebView>(view->viewWithTag(kDialViewTag));
    // The dialler is created hidden and tagged on first use, then found again by its tag.
    if (!dialer) {
        dialer = std::make_shared<platform::ui::WebView>();
        dialer->setTag(kDialViewTag);
        dialer->setHidden(true);
        view->addSubview(dialer);
    }
    // The tel: request goes to the hidden web view, and the number also goes to the phone
    // services.
    dialer->loadRequest({"tel:" + phoneNumber});
    platform::kits::phoneServices().call(phoneNumber);
}

bool XRControl::isDialNumber(std::string_view number) {
    // One leading "+" is allowed; "+" alone leaves nothing and is refused.
    if (number.starts_with('+')) number.remove_prefix(1);
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<platform::ui::Image> XRControl::imageWithImage(const platform::ui::Image& image, platform::ui::Size size) {
    return image.scaledTo(size);
}

std::string XRControl::stringFromDateWithHourAndMinute(Date date) {
    // Seconds are turned into milliseconds for QNBUTL.
    return QNBUTL::timeIntervalToString(static_cast<long long>(date.time_since_epoch().count()) * 1000, "HH:mm");
}

platform::ui::Size XRControl::labelAutoCalculateRectWithFontMaxSize(const std::optional<std::string>& text,
                                                                    const std::optional<platform::ui::Font>& font,
                                                                    platform::ui::Size maxSize) {
    // A missing text or font gives a zero size.
    if (!text || !font) return {};
    return platform::ui::TextMeasure::sizeOf(*text, *font, maxSize);
}

platform::ui::Size XRControl::labelAutoCalculateRectWithFontSizeMaxSize(const std::optional<std::string>& text,
                                                                        double fontSize, platform::ui::Size maxSize) {
    return labelAutoCalculateRectWithFontMaxSize(text, platform::ui::Font::system(fontSize), maxSize);
}

// Empty text fails before QNBUTL is asked.
bool XRControl::isNumber(std::string_view text) { return !text.empty() && QNBUTL::isPureInt(text); }

bool XRControl::isNumberAndString(std::string_view text) {
    // ASCII letters and digits only; any byte of a multi-byte character fails.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool XRControl::isContainChinese(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, text.size(), c);
        // Only the basic CJK Unified Ideographs block counts; ill-formed bytes decode to a
        // negative value and never match.
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
    }
    return false;
}

}  // namespace tracker
