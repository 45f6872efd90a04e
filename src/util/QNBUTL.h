#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class NavigationController;
class View;
class ViewController;
}  // namespace platform::ui

namespace tracker {

// Static helpers: the toast, the empty-text test and trimming that the screens use, and a general
// library of validators, text and date conversions, device queries and file helpers.
class QNBUTL {
public:
    using Date = std::chrono::sys_seconds;

    // Shows the message as a toast; several show one after the other.
    static void alert(const std::string& message);
    // The same with the named image above the text.
    static void alertImage(const std::string& message, const std::string& image);

    // Empty: no value, the null object, anything that is not a text, or a text that is empty
    // once white space and line breaks are cut from both ends.
    static bool isEmptyStr(const std::optional<std::string>& value);
    static bool isEmptyStr(std::string_view text);
    static bool isEmptyStr(const std::string& text) { return isEmptyStr(std::string_view(text)); }
    static bool isEmptyStr(const char* text) { return text == nullptr || isEmptyStr(std::string_view(text)); }
    static bool isEmptyStr(std::nullptr_t) { return true; }
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view> &&
                 !std::is_convertible_v<const T&, std::optional<std::string>>)
    static bool isEmptyStr(const T&) {
        return true;
    }

    // The text without white space and line breaks at both ends; the empty text for a value
    // that is not a text.
    static std::string trim(const std::optional<std::string>& value);
    static std::string trim(std::string_view text);
    static std::string trim(const std::string& text) { return trim(std::string_view(text)); }
    static std::string trim(const char* text) { return text == nullptr ? std::string() : trim(std::string_view(text)); }
    static std::string trim(std::nullptr_t) { return {}; }
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view> &&
                 !std::is_convertible_v<const T&, std::optional<std::string>>)
    static std::string trim(const T&) {
        return {};
    }

    // View factories and helpers.
    // Adds the views in order, up to the first null one; nothing without a view to add them to.
    static void setView(const std::shared_ptr<::platform::ui::View>& view,
                        const std::vector<std::shared_ptr<::platform::ui::View>>& subviews);
    static void setLable(::platform::ui::Label& label, const ::platform::ui::Font& font,
                         const std::optional<::platform::ui::Color>& textColor,
                         const std::optional<::platform::ui::Color>& background);
    static std::shared_ptr<::platform::ui::Button> creatButtonWithTilte(const std::string& title,
                                                                       ::platform::ui::Rect frame,
                                                                       ::platform::ui::Control::Action action,
                                                                       const std::string& background);
    static std::shared_ptr<::platform::ui::Button> creatButtonWithBackground(const std::string& background,
                                                                            const std::string& title,
                                                                            ::platform::ui::Rect frame,
                                                                            ::platform::ui::Control::Action action);
    // A search bar showing its cancel button with the given title.
    static std::shared_ptr<::platform::ui::SearchBar> creatSearchBarWithCancelTitle(const std::string& cancelTitle,
                                                                                   ::platform::ui::Rect frame,
                                                                                   const std::string& placeholder);
    static std::shared_ptr<::platform::ui::TextField> creatTextFieldWithFrame(::platform::ui::Rect frame,
                                                                             const std::string& placeholder,
                                                                             double textSize);
    static std::shared_ptr<::platform::ui::BarButtonItem> createBackBarButton();
    // No background colour means clear; the font, the text colour and an alignment other than
    // left are set only when given.
    static std::shared_ptr<::platform::ui::Label> creatLabelWithFont(
        const std::optional<::platform::ui::Font>& font, const std::optional<::platform::ui::Color>& backgroundColor,
        const std::optional<::platform::ui::Color>& textColor, ::platform::ui::TextAlignment textAlignment,
        ::platform::ui::Rect frame);
    // The top screen of the stack, its back button set to "返回".
    static std::shared_ptr<::platform::ui::ViewController> getViewControllerByBackButtonWithNav(
        const std::shared_ptr<::platform::ui::NavigationController>& nav);
    // Fades in (alpha 0 to 1) or out (1 to 0); the headless toolkit shows the end at once.
    static void shadingAnimation(::platform::ui::View& view, double duration, bool isShow);
    // A button the size of the title in bold 14-point type plus 10 points each way.
    static std::shared_ptr<::platform::ui::Button> createBarButtonCustomWithTitle(const std::string& title);
    // A button the size of the named image plus 10 points each way, showing it; an image the
    // store does not hold counts as no image of no size.
    static std::shared_ptr<::platform::ui::Button> createBarButtonWithImage(const std::string& image,
                                                                           ::platform::ui::Control::Action action);
    // The nearest screen above the given view: the first ancestor, from its parent up, that is a
    // screen's root view.
    static std::shared_ptr<::platform::ui::ViewController> getControllerFromView(const ::platform::ui::View& view);
    // The same, the first such screen that sits in a navigation stack.
    static std::shared_ptr<::platform::ui::ViewController> getNavControllerOwnerFromView(const ::platform::ui::View& view);

    // Validators and counters.
    static bool isValidateEmail(std::string_view text);
    static bool isValidateUserName(std::string_view text);
    static bool isValidatePassword(std::string_view text);
    static bool isPureInt(std::string_view text);
    static int wordCount(std::string_view text);

    // Texts.
    static std::string getAppVersion();
    static std::optional<std::string> constrainString(const std::optional<std::string>& text,
                                                      const ::platform::ui::Font& font, double width);
    static std::string percentEscapesWithString(std::string_view text);
    static std::map<std::string, std::string> parseUrlString(std::string_view query);
    static std::string ArrayToJsonText(const std::vector<std::string>& list);
    // The elements joined with ","; with a key path ("a.b") the value found along it in each element
    // instead, the empty text where an element has none. A text stands as itself, another value as
    // its JSON.
    static std::string arrarTojsonText(const std::vector<nlohmann::json>& list,
                                       const std::optional<std::string>& keyPath);
    static std::optional<std::string> charToNSString(const char* bytes);
    static std::string getPreferredLanguage();

    // Dates; ms are milliseconds since 1970 (UTC). Operations that need the internet clock give
    // no value when it gives none.
    static std::optional<long long> daysIntervalForTimeIntervalSince(long long startMs, long long endMs);
    static std::string timeIntervalToString(long long ms, const std::string& pattern);
    static std::optional<std::string> timeInterValAgoToString(long long ms);
    static std::string timeInterValAgoToStringSinceNow(long long seconds);
    // Against the phone's own clock.
    static std::string intervalSinceNow(const std::string& dateText);
    static long long convertDateStringToNumber(const std::string& dayText);
    static std::optional<Date> convertDateStringToNSDate(const std::string& dayText);
    static std::string formatVoiceTime(int seconds);
    static std::optional<int> calculateAgeForString(const std::string& birthday);
    static std::string getConstellationWithTimeInterval(long long ms);
    static std::string getConstellationWithBirthday(const std::string& birthday);

    // Device queries.
    static bool isWiFI();
    static std::optional<std::string> macAddress();
    static std::string platform();
    // Worked out on the first call and kept for the run.
    static int IOSplatform();

    // Images and files.
    // A new image of the rectangle's size with the image drawn into the rectangle (so an origin
    // other than 0, 0 shifts it within the new image); none for a size under one point.
    static std::optional<::platform::ui::Image> drawImage(const ::platform::ui::Image& image, ::platform::ui::Rect rect);
    // With s the larger of w / width and h / height: the image itself when s > 1, else the image
    // drawn at s times its size, cut to w x h.
    static std::optional<::platform::ui::Image> imageScale(const ::platform::ui::Image& image, double w, double h);
    static std::string getDocumentFolderPath();
    static std::uint64_t fileSizeAtPath(const std::string& path);
    // Writes the image as PNG to the name in the documents folder. A name that would leave the
    // folder (a separator, "..", an absolute path) is refused: false, nothing written.
    static bool saveImage(const ::platform::ui::Image& image, const std::string& name);
};

}  // namespace tracker
