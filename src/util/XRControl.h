#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {
class View;
}

namespace tracker {

// Static helpers: messages, phone calls, stored values, validators, date and size conversions.
class XRControl {
public:
    using Date = std::chrono::sys_seconds;

    static constexpr std::chrono::seconds kBottomToastDuration{5};
    static constexpr std::chrono::seconds kErrorIndicatorDuration{2};
    // Tag of the stand-in web view through which a view dials.
    static constexpr int kDialViewTag = 0x7E1;

    // Type 0: an alert "提示" with the single button "确定"; 1: a toast near the bottom held 5
    // seconds with a line break after every "，"; 2: an error indicator over a clear mask; nothing for other types or
    // an empty text.
    static void showMessage(const std::optional<std::string>& text, int type);
    // Empties the cache of answers and the stored cookies. The transport keeps neither between
    // requests, so there is nothing to empty.
    static void cancelWebCache() {}
    static bool checkPhoneNumber(std::string_view text);
    // Values are texts, stored as they are.
    static void saveLocalData(const std::string& value, const std::string& key);
    static void removeLocalData(const std::string& key);
    static std::optional<std::string> getLocalData(const std::string& key);
    // The toast of a number that cannot be dialled.
    static constexpr std::string_view kNotADialNumber = "号码格式不正确，无法拨打";

    // A tablet cannot dial: a toast says so. Otherwise the number is dialled as `dial` does.
    static void makeCall(const std::shared_ptr<platform::ui::View>& view, const std::string& phoneNumber);
    // The dialling itself, on any device: without its spaces and dashes the number must be a dial
    // number, else a toast says it cannot be dialled. One hidden dialler per view loads "tel:" and
    // the number and the phone is asked to call.
    static void dial(const std::shared_ptr<platform::ui::View>& view, const std::string& written);
    // Digits with an optional leading "+": nothing else may reach a dial link.
    static bool isDialNumber(std::string_view number);
    // A new image of the size with the whole image stretched into it; none under one point.
    static std::optional<platform::ui::Image> imageWithImage(const platform::ui::Image& image, platform::ui::Size size);
    static std::string stringFromDateWithHourAndMinute(Date date);
    // The size a label needs for the text, each side rounded up; 0 x 0 without text or font.
    static platform::ui::Size labelAutoCalculateRectWithFontMaxSize(const std::optional<std::string>& text,
                                                                    const std::optional<platform::ui::Font>& font,
                                                                    platform::ui::Size maxSize);
    static platform::ui::Size labelAutoCalculateRectWithFontSizeMaxSize(const std::optional<std::string>& text,
                                                                        double fontSize, platform::ui::Size maxSize);
    static bool isNumber(std::string_view text);
    static bool isNumberAndString(std::string_view text);
    // Any character of the CJK Unified Ideographs, U+4E00 to U+9FFF.
    static bool isContainChinese(std::string_view text);
};

}  // namespace tracker
