/*
 * Collects helpers the screens share: toasts; builders for views, labels, buttons, bars and
 * fields; string checks and trimming; query and JSON-list text; date arithmetic and formatting in
 * the phone's zone; zodiac and age; network and device facts; and image scaling and saving under
 * Documents. Dates travel as whole seconds since the epoch, and millisecond inputs are truncated
 * by wholeSeconds. Server time comes from SystemUtil::nowinternetDate, and each method that reads
 * it returns none when that time is unknown.
 */
#include "util/QNBUTL.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "util/StringExtensions.h"
#include "util/SystemUtil.h"

namespace tracker {
namespace {

constexpr long long kDay = 86400;
// A month here is fixed at 30 days, so "months ago" counts blocks of 2,592,000 seconds whatever
// the calendar.
constexpr long long kMonth = 2592000;  // 30 days

// Decodes UTF-8 one code point at a time. U8_NEXT advances i past each sequence and yields a
// negative value for a malformed one, so the loop always moves on and bad bytes still give an
// entry.
std::vector<UChar32> codePoints(std::string_view text) {
    std::vector<UChar32> out;
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, text.size(), c);
        out.push_back(c);
    }
    return out;
}

// Formats one long long into a 64-byte buffer; snprintf cuts off anything longer.
std::string printf1(const char* format, long long value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The time since a moment, first matching row wins; integer division truncates toward zero.
std::string agoText(long long d, const char* monthsFormat) {
    // The thresholds test the magnitude, but the count keeps d's sign: d = -7200 gives "-2小时前".
    const long long magnitude = d < 0 ? -d : d;
    // Example: d = 5,400,000 is past 2,592,000 and gives a count of 2 months; d = 200,000 gives 2
    // days.
    if (magnitude >= kMonth) return printf1(monthsFormat, d / kMonth);
    if (magnitude >= kDay) return printf1("%lld天前", d / kDay);
    // Below a minute the fixed text is returned, with no count.
    if (magnitude < 60) return "刚刚";
    if (magnitude < 3600) return printf1("%lld分钟前", d / 60);
    return printf1("%lld小时前", d / 3600);
}

std::string zodiacSign(int month, int day) {
    struct Pair {
        int firstDayOfSecond;
        const char* before;
        const char* from;
    };
    // Row m-1 holds month m. Days before firstDayOfSecond fall in the row's first sign, and the
    // rest of the month falls in its second.
    static constexpr std::array<Pair, 12> kSigns{{
        {20, "摩羯座", "水瓶座"}, {19, "水瓶座", "双鱼座"}, {21, "双鱼座", "白羊座"}, {20, "白羊座", "金牛座"},
        {21, "金牛座", "双子座"}, {22, "双子座", "巨蟹座"}, {23, "巨蟹座", "狮子座"}, {23, "狮子座", "处女座"},
        {23, "处女座", "天秤座"}, {24, "天秤座", "天蝎座"}, {23, "天蝎座", "射手座"}, {22, "射手座", "摩羯座"},
    }};
    // Out-of-range months, such as the 0 left by a failed sscanf, give an empty string.
    if (month < 1 || month > 12) return {};
    const auto& pair = kSigns[static_cast<std::size_t>(month - 1)];
    return day >= pair.firstDayOfSecond ? pair.from : pair.before;
}

// Formats the moment with a date pattern as the phone's zone shows it.
std::string formatLocal(QNBUTL::Date date, const std::string& pattern) {
    // Shifts the moment by the local offset and then formats in GMT, which prints the local wall
    // time without handing a zone to ICU. en_US_POSIX keeps digits and names fixed whatever the
    // phone's language.
    const auto local = date + SystemUtil::localZoneOffset(date);
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(pattern), icu::Locale("en_US_POSIX"), status);
    // A pattern ICU refuses gives an empty string.
    if (U_FAILURE(status)) return {};
    format.adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    icu::UnicodeString text;
    // ICU's UDate counts milliseconds, so the seconds are multiplied by 1000.
    format.format(static_cast<UDate>(local.time_since_epoch().count()) * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "yyyy-MM-dd" or, with time, "yyyy-MM-dd HH:mm:ss", taken in the phone's zone.
std::optional<QNBUTL::Date> parseLocal(const std::string& text, bool withTime) {
    Fields f;
    int consumed = 0;
    // %n records how many characters were read. The check below against the text's size refuses
    // any trailing characters, and %n does not add to the returned count.
    const int read = withTime ? std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &f.year, &f.month, &f.day,
                                            &f.hour, &f.minute, &f.second, &consumed)
                              : std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &f.year, &f.month, &f.day, &consumed);
    // The widths cap each field's digits, and a missing field gives a smaller count than expected.
    if (read != (withTime ? 6 : 3) || static_cast<std::size_t>(consumed) != text.size()) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(f.year), std::chrono::month(static_cast<unsigned>(f.month)),
                                          std::chrono::day(static_cast<unsigned>(f.day))};
    // year_month_day::ok rejects a month outside 1 to 12 or a day past its month's end; only the
    // upper bounds of the time fields are checked here.
    if (!ymd.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const QNBUTL::Date wall = std::chrono::sys_days(ymd) + std::chrono::hours(f.hour) +
                              std::chrono::minutes(f.minute) + std::chrono::seconds(f.second);
    // The offset in force at the moment itself, found from a first guess.
    const auto guess = wall - SystemUtil::localZoneOffset(wall);
    // With a fixed offset of +8 hours both lookups agree, and a wall time of 12:00:00 becomes
    // 04:00:00 UTC.
    return wall - SystemUtil::localZoneOffset(guess);
}

// Whole seconds of a millisecond count, truncated toward zero.
long long wholeSeconds(long long ms) { return ms / 1000; }

// Milliseconds truncate toward zero: 1999 ms and -1999 ms become 1 s and -1 s.
QNBUTL::Date dateOfMs(long long ms) { return QNBUTL::Date(std::chrono::seconds(wholeSeconds(ms))); }

// Accepts optional leading blanks (space, tab, newline, return), one optional sign and then digits
// to the end: " -42" passes, while "4 2" and "+" fail.
bool isSignedInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // i > digits demands at least one digit after the sign.
    return i > digits && i == text.size();
}

}  // namespace

namespace {

// Walks up from the view's parent, as the phone's responder chain does: the first ancestor that
// is a screen's root view, and whose screen passes the test, names it.
std::shared_ptr<::platform::ui::ViewController> ownerOf(
    const ::platform::ui::View& view, const std::function<bool(const ::platform::ui::ViewController&)>& accept) {
    // Returns null when no ancestor up to the root qualifies.
    for (const auto* ancestor = view.superview(); ancestor != nullptr; ancestor = ancestor->superview()) {
        if (auto controller = ancestor->viewController(); controller && accept(*controller)) return controller;
    }
    return nullptr;
}

}  // namespace

void QNBUTL::alert(const std::string& message) { ::platform::ui::Toast::show(message); }

void QNBUTL::alertImage(const std::string& message, const std::string& image) {
    ::platform::ui::Toast::show(message, ::platform::ui::Toast::kDefaultDuration, image);
}

void QNBUTL::setView(const std::shared_ptr<::platform::ui::View>& view,
                     const std::vector<std::shared_ptr<::platform::ui::View>>& subviews) {
    // A null target view does nothing.
    if (!view) return;
    for (const auto& subview : subviews) {
        // The first null subview stops the loop, so the subviews after it are not added.
        if (!subview) break;
        view->addSubview(subview);
    }
}

void QNBUTL::setLable(::platform::ui::Label& label, const ::platform::ui::Font& font,
                      const std::optional<::platform::ui::Color>& textColor,
                      const std::optional<::platform::ui::Color>& background) {
    label.setFont(font);
    if (textColor) label.setTextColor(*textColor);
    // The background is passed on as given, empty or not, while the text colour is set only when
    // present.
    label.setBackgroundColor(background);
}

std::shared_ptr<::platform::ui::Button> QNBUTL::creatButtonWithTilte(const std::string& title, ::platform::ui::Rect frame,
                                                                     ::platform::ui::Control::Action action,
                                                                     const std::string& background) {
    auto button = std::make_shared<::platform::ui::Button>(frame);
    button->addTarget(::platform::ui::ControlEvent::TouchUpInside, std::move(action));
    button->setBackgroundImage(background);
    button->setTitle(title);
    button->setTitleFont(::platform::ui::Font::system(16));
    return button;
}

std::shared_ptr<::platform::ui::Button> QNBUTL::creatButtonWithBackground(const std::string& background,
                                                                          const std::string& title,
                                                                          ::platform::ui::Rect frame,
                                                                          ::platform::ui::Control::Action action) {
    // Builds the titled button first, then adds a dark grey title shadow offset one point upward.
    auto button = creatButtonWithTilte(title, frame, std::move(action), background);
    button->setTitleShadowColor(::platform::ui::Color::darkGray());
    button->setTitleShadowOffset({0, -1});
    return button;
}

std::shared_ptr<::platform::ui::SearchBar> QNBUTL::creatSearchBarWithCancelTitle(const std::string& cancelTitle,
                                                                                 ::platform::ui::Rect frame,
                                                                                 const std::string& placeholder) {
    auto bar = std::make_shared<::platform::ui::SearchBar>(frame);
    bar->setPlaceholder(placeholder);
    bar->setShowsCancelButton(true);
    bar->setCancelButtonTitle(cancelTitle);
    return bar;
}

std::shared_ptr<::platform::ui::TextField> QNBUTL::creatTextFieldWithFrame(::platform::ui::Rect frame,
                                                                           const std::string& placeholder,
                                                                           double textSize) {
    auto field = std::make_shared<::platform::ui::TextField>(frame);
    field->setBorderStyle(::platform::ui::BorderStyle::RoundedRect);
    field->setClearButtonMode(::platform::ui::ClearButtonMode::WhileEditing);
    field->setPlaceholder(placeholder);
    field->setFont(::platform::ui::Font::system(textSize));
    field->setContentVerticalAlignment(::platform::ui::ContentVerticalAlignment::Center);
    return field;
}

std::shared_ptr<::platform::ui::BarButtonItem> QNBUTL::createBackBarButton() {
    auto item = std::make_shared<::platform::ui::BarButtonItem>("返回", ::platform::ui::BarButtonItem::Style::Bordered,
                                                                nullptr);
    item->setTintColor(::platform::ui::Color::rgb255(100, 189, 6));
    return item;
}

std::shared_ptr<::platform::ui::Label> QNBUTL::creatLabelWithFont(const std::optional<::platform::ui::Font>& font,
                                                                  const std::optional<::platform::ui::Color>& backgroundColor,
                                                                  const std::optional<::platform::ui::Color>& textColor,
                                                                  ::platform::ui::TextAlignment textAlignment,
                                                                  ::platform::ui::Rect frame) {
    auto label = std::make_shared<::platform::ui::Label>(frame);
    label->setBackgroundColor(backgroundColor.value_or(::platform::ui::Color::clear()));
    if (font) label->setFont(*font);
    if (textColor) label->setTextColor(*textColor);
    if (textAlignment != ::platform::ui::TextAlignment::Left) label->setTextAlignment(textAlignment);
    return label;
}

std::shared_ptr<::platform::ui::ViewController> QNBUTL::getViewControllerByBackButtonWithNav(
    const std::shared_ptr<::platform::ui::NavigationController>& nav) {
    if (!nav) return nullptr;
    // The back item goes on the screen now on top, so the next screen pushed over it shows this
    // item as its back button; a navigation controller with no top screen returns null.
    auto top = nav->topViewController();
    if (top) {
        top->navigationItem().setBackBarButtonItem(std::make_shared<::platform::ui::BarButtonItem>(
            "返回", ::platform::ui::BarButtonItem::Style::Bordered, nullptr));
    }
    return top;
}

// The duration is not used: the alpha is set at once, 1 to show and 0 to hide.
void QNBUTL::shadingAnimation(::platform::ui::View& view, double /*duration*/, bool isShow) {
    view.setAlpha(isShow ? 1 : 0);
}

std::shared_ptr<::platform::ui::Button> QNBUTL::createBarButtonCustomWithTitle(const std::string& title) {
    // Measures at 14-point bold but sets 14-point regular; the frame is the measured size plus 10
    // points each way.
    const auto size = ::platform::ui::TextMeasure::sizeOf(title, ::platform::ui::Font::boldSystem(14), {});
    auto button = std::make_shared<::platform::ui::Button>(::platform::ui::Rect{0, 0, size.width + 10, size.height + 10});
    button->setTitle(title);
    button->setTitleFont(::platform::ui::Font::system(14));
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

std::shared_ptr<::platform::ui::Button> QNBUTL::createBarButtonWithImage(const std::string& image,
                                                                         ::platform::ui::Control::Action action) {
    const auto picture = ::platform::ui::ImageStore::shared().image(image);
    // A name with no image gives a 10 by 10 button without an image.
    const auto size = picture ? picture->size() : ::platform::ui::Size{};
    auto button = std::make_shared<::platform::ui::Button>(::platform::ui::Rect{0, 0, size.width + 10, size.height + 10});
    if (picture) button->setImage(image);
    button->setShowsTouchWhenHighlighted(true);
    button->addTarget(::platform::ui::ControlEvent::TouchUpInside, std::move(action));
    return button;
}

std::shared_ptr<::platform::ui::ViewController> QNBUTL::getControllerFromView(const ::platform::ui::View& view) {
    // Any owning screen is accepted.
    return ownerOf(view, [](const ::platform::ui::ViewController&) { return true; });
}

std::shared_ptr<::platform::ui::ViewController> QNBUTL::getNavControllerOwnerFromView(const ::platform::ui::View& view) {
    // Only a screen inside a navigation controller qualifies; screens without one are passed over
    // on the way up.
    return ownerOf(view, [](const ::platform::ui::ViewController& c) { return c.navigationController() != nullptr; });
}

bool QNBUTL::isEmptyStr(const std::optional<std::string>& value) {
    // None counts as empty, as does text that trimming leaves empty.
    return !value || isEmptyStr(std::string_view(*value));
}

bool QNBUTL::isEmptyStr(std::string_view text) { return StringExtensions::Trim(text).empty(); }

// None trims to an empty string.
std::string QNBUTL::trim(const std::optional<std::string>& value) { return value ? trim(std::string_view(*value)) : ""; }

std::string QNBUTL::trim(std::string_view text) { return StringExtensions::Trim(text); }

bool QNBUTL::isValidateEmail(std::string_view text) { return SystemUtil::isValidateEmail(text); }

bool QNBUTL::isValidateUserName(std::string_view text) {
    // The refused characters are decoded once into code points, so a multi-byte character such as
    // the full-width exclamation mark is matched whole rather than byte by byte.
    static const auto refused = codePoints("@\\.+-%#!`*^[] ;:$&！!；?");
    for (UChar32 c : codePoints(text)) {
        if (std::find(refused.begin(), refused.end(), c) != refused.end()) return false;
    }
    return true;
}

// Passwords follow exactly the same character rule as user names.
bool QNBUTL::isValidatePassword(std::string_view text) { return isValidateUserName(text); }

bool QNBUTL::isPureInt(std::string_view text) { return isSignedInteger(text); }

// ASCII characters and blanks count one and every other code point counts two, so "ab 中" counts 1
// + 1 + 1 + 2 = 5. A text of blanks only counts 0.
int QNBUTL::wordCount(std::string_view text) {
    int count = 0;
    bool onlyBlanks = true;
    for (UChar32 c : codePoints(text)) {
        if (c == ' ' || c == '\t') {
            count += 1;
        } else {
            onlyBlanks = false;
            // Malformed bytes come out of codePoints as negative values, which are below 0x80 and
            // count one.
            count += c < 0x80 ? 1 : 2;
        }
    }
    return onlyBlanks ? 0 : count;
}

std::string QNBUTL::getAppVersion() { return ::platform::kits::deviceInfo().appVersion(); }

std::optional<std::string> QNBUTL::constrainString(const std::optional<std::string>& text,
                                                   const ::platform::ui::Font& font, double width) {
    // No text, empty text or a width of zero or less gives none.
    if (!text || text->empty() || width <= 0) return std::nullopt;
    auto drawnWidth = [&font](std::string_view s) {
        // Widths are floored before comparing, so a text 100.6 points wide fits a width of 100.
        return std::floor(::platform::ui::TextMeasure::sizeOf(s, font, {}).width);
    };
    if (drawnWidth(*text) <= width) return text;
    // Grows the prefix one whole code point at a time, so the cut never splits a UTF-8 sequence.
    // The first prefix whose width reaches the limit gets the "..." appended.
    for (std::size_t end = 0; end < text->size();) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(text->data()), end, text->size(), c);
        const std::string_view prefix(text->data(), end);
        if (drawnWidth(prefix) >= width) return std::string(prefix) + "...";
    }
    return *text + "...";
}

std::string QNBUTL::percentEscapesWithString(std::string_view text) {
    return StringExtensions::URLEncodedParameterString(text);
}

// Splits on '&' and keeps only parts with exactly one '='. A later duplicate key overwrites an
// earlier one, and values are not percent-decoded: "a=1&b&c=2=3&a=4" gives only a=4.
std::map<std::string, std::string> QNBUTL::parseUrlString(std::string_view query) {
    std::map<std::string, std::string> out;
    std::size_t from = 0;
    // The loop runs while from <= size, so an empty query or a trailing '&' still checks one empty
    // part, which has no '=' and is skipped.
    while (from <= query.size()) {
        const auto amp = std::min(query.find('&', from), query.size());
        const auto part = query.substr(from, amp - from);
        const auto equals = part.find('=');
        if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos) {
            out[std::string(part.substr(0, equals))] = std::string(part.substr(equals + 1));
        }
        from = amp + 1;
    }
    return out;
}

// Joins the items with commas, with no brackets and no quoting.
std::string QNBUTL::ArrayToJsonText(const std::vector<std::string>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        out += list[i];
    }
    return out;
}

std::string QNBUTL::arrarTojsonText(const std::vector<nlohmann::json>& list, const std::optional<std::string>& keyPath) {
    const std::string path = keyPath.value_or("");
    std::vector<std::string> values;
    for (const auto& element : list) {
        const nlohmann::json* value = &element;
        // Each dot-separated key steps one level into an object, and a missing key or a non-object
        // on the way ends the walk with no value. An empty path keeps the element itself.
        for (std::size_t from = 0; value && !path.empty() && from <= path.size();) {
            const auto dot = std::min(path.find('.', from), path.size());
            const std::string key(path.substr(from, dot - from));
            value = value->is_object() && value->contains(key) ? &value->at(key) : nullptr;
            from = dot + 1;
        }
        // Missing and null values become empty entries, so each element keeps its slot:
        // [{"a":1},{}] with path "a" gives "1,".
        if (!value || value->is_null()) {
            values.emplace_back();
        } else {
            // Strings go in without quotes; numbers, objects and arrays go in as their JSON text.
            values.push_back(value->is_string() ? value->get<std::string>() : value->dump());
        }
    }
    return ArrayToJsonText(values);
}

std::optional<std::string> QNBUTL::charToNSString(const char* bytes) {
    if (bytes == nullptr) return std::nullopt;
    std::string text(bytes);
    // Bytes that are not valid UTF-8 give none.
    if (!StringExtensions::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string QNBUTL::getPreferredLanguage() {
    const auto languages = ::platform::kits::deviceInfo().preferredLanguages();
    const std::string first = languages.empty() ? std::string() : languages.front();
    ::platform::log("Preferred Language:" + first);
    return first;
}

std::optional<long long> QNBUTL::daysIntervalForTimeIntervalSince(long long startMs, long long endMs) {
    long long end = wholeSeconds(endMs);
    // An end of 0 stands for now, taken from the server's clock.
    if (endMs == 0) {
        const auto now = SystemUtil::nowinternetDate();
        if (!now) return std::nullopt;
        end = now->time_since_epoch().count();
    }
    const long long difference = end - wholeSeconds(startMs);
    // The absolute difference in whole days, truncated: 1.9 days counts as 1, and swapping start
    // and end gives the same result.
    return (difference < 0 ? -difference : difference) / kDay;
}

std::string QNBUTL::timeIntervalToString(long long ms, const std::string& pattern) {
    return formatLocal(dateOfMs(ms), pattern);
}

std::optional<std::string> QNBUTL::timeInterValAgoToString(long long ms) {
    const auto now = SystemUtil::nowinternetDate();
    if (!now) return std::nullopt;
    // The server's now minus the moment, so a moment in the future gives a negative count.
    return agoText(now->time_since_epoch().count() - wholeSeconds(ms), "%lld月前");
}

// The argument is already the elapsed seconds; only the months text differs from
// timeInterValAgoToString.
std::string QNBUTL::timeInterValAgoToStringSinceNow(long long seconds) { return agoText(seconds, "%lld个月前"); }

std::string QNBUTL::intervalSinceNow(const std::string& dateText) {
    const auto moment = parseLocal(dateText, true);
    if (!moment) return {};
    // Unlike the other "ago" methods, this one reads the phone's own clock.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const long long delta = (now - *moment).count();
    // Whole minutes below an hour, whole hours below a day, whole days from a day on.
    if (delta < 3600) return printf1("%lld分钟前", delta / 60);
    if (delta < kDay) return printf1("%lld小时前", delta / 3600);
    // Example: 90,000 seconds is past 86,400 and gives 1 day; a moment in the future falls in the
    // minutes row with a count of zero or less.
    return printf1("%lld天前", delta / kDay);
}

long long QNBUTL::convertDateStringToNumber(const std::string& dayText) {
    const auto date = parseLocal(dayText, false);
    // Unparsable text gives 0; otherwise the result is the local midnight of that day in
    // milliseconds.
    return date ? static_cast<long long>(date->time_since_epoch().count()) * 1000 : 0;
}

std::optional<QNBUTL::Date> QNBUTL::convertDateStringToNSDate(const std::string& dayText) {
    return parseLocal(dayText, false);
}

std::string QNBUTL::formatVoiceTime(int seconds) {
    char buffer[32];
    // Minutes are not capped at 59: 3725 seconds gives "62:05".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

std::optional<int> QNBUTL::calculateAgeForString(const std::string& birthday) {
    int year = 0, month = 0, day = 0;
    // An empty or unparsable birthday gives 0 rather than none; the text must hold three
    // dash-separated integers.
    if (birthday.empty() || std::sscanf(birthday.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return 0;
    const auto now = SystemUtil::nowinternetDate();
    if (!now) return std::nullopt;
    int nowYear = 0, nowMonth = 0, nowDay = 0;
    // Today's date in the phone's zone, taken from the server's time.
    if (std::sscanf(formatLocal(*now, "yyyy-MM-dd").c_str(), "%d-%d-%d", &nowYear, &nowMonth, &nowDay) != 3) {
        return std::nullopt;
    }
    // One year less while this year's birthday is still to come.
    int age = nowYear - year;
    // Example: born in month 6 on day 15 and checked 30 years later in month 6 on day 14, the age
    // is 29.
    if (nowMonth < month || (nowMonth == month && nowDay < day)) age -= 1;
    return age;
}

std::string QNBUTL::getConstellationWithTimeInterval(long long ms) {
    int month = 0, day = 0;
    // A failed read leaves the month at 0, which zodiacSign turns into an empty string.
    std::sscanf(formatLocal(dateOfMs(ms), "MM-dd").c_str(), "%d-%d", &month, &day);
    return zodiacSign(month, day);
}

std::string QNBUTL::getConstellationWithBirthday(const std::string& birthday) {
    if (birthday.empty()) return {};
    int year = 0, month = 0, day = 0;
    // The year is read and dropped; only the month and day choose the sign.
    std::sscanf(birthday.c_str(), "%d-%d-%d", &year, &month, &day);
    return zodiacSign(month, day);
}

bool QNBUTL::isWiFI() {
    for (const auto& interface : ::platform::kits::deviceInfo().networkInterfaces()) {
        // Either of the two interface names with an IPv4 address counts as Wi-Fi.
        if ((interface.name == "en0" || interface.name == "en1") && interface.ipv4) return true;
    }
    return false;
}

std::optional<std::string> QNBUTL::macAddress() {
    for (const auto& interface : ::platform::kits::deviceInfo().networkInterfaces()) {
        // Only the en0 interface is examined, and when it has no link address the search stops
        // with none.
        if (interface.name != "en0") continue;
        if (!interface.linkAddress) break;
        std::string out;
        // Each byte becomes two lower-case hex digits, with no separators.
        for (auto byte : *interface.linkAddress) out += printf1("%02llx", byte);
        return out;
    }
    ::platform::log("Error: if_nametoindex error");
    return std::nullopt;
}

std::string QNBUTL::platform() { return ::platform::kits::deviceInfo().hardwareModel(); }

int QNBUTL::IOSplatform() {
    // Looked up once and kept for the life of the process; models not in the table give 100.
    static const int kClass = [] {
        static const std::map<std::string, int> kModels{
            {"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPhone3,1", 4}, {"iPhone4,1", 5},
            {"iPod1,1", -1},  {"iPod2,1", -2},  {"iPod3,1", -3},  {"iPod4,1", -4},  {"iPad1,1", 1},
            {"i386", 1},
        };
        const auto it = kModels.find(platform());
        return it == kModels.end() ? 100 : it->second;
    }();
    return kClass;
}

std::string QNBUTL::getDocumentFolderPath() { return ::platform::kits::deviceInfo().homeFolder() + "/Documents"; }

std::optional<::platform::ui::Image> QNBUTL::drawImage(const ::platform::ui::Image& image, ::platform::ui::Rect rect) {
    return image.drawnInto(rect.size(), rect);
}

std::optional<::platform::ui::Image> QNBUTL::imageScale(const ::platform::ui::Image& image, double w, double h) {
    const auto size = image.size();
    const double s = std::max(w / size.width, h / size.height);
    // s is the larger ratio, so the scaled image covers w by h; a ratio above 1 returns the image
    // as it is rather than enlarging it. Example: a 200 by 100 image for 50 by 50 gives s = 0.5,
    // drawn 100 by 50 on a 50 by 50 canvas.
    if (s > 1) return image;
    return image.drawnInto({w, h}, {0, 0, size.width * s, size.height * s});
}

bool QNBUTL::saveImage(const ::platform::ui::Image& image, const std::string& name) {
    const std::filesystem::path file(name);
    // Only a bare file name is accepted; a folder part, an absolute path, "." or ".." is refused
    // with false.
    if (name.empty() || file.is_absolute() || file.has_parent_path() || name.find('/') != std::string::npos ||
        name == "." || name == "..") {
        return false;
    }
    const std::filesystem::path folder(getDocumentFolderPath());
    std::error_code error;
    // A failure here is not reported on its own; the result is whatever writePng returns.
    std::filesystem::create_directories(folder, error);
    return image.writePng(folder / file);
}

std::uint64_t QNBUTL::fileSizeAtPath(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing or unreadable file gives 0, the same as an empty file.
    return error ? 0 : size;
}

}  // namespace tracker
