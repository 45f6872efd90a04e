/*
 * Maps a device record to the name of its status image. The status text is scanned against an
 * ordered keyword table, and the first keyword it contains either picks a fixed image or hands off
 * to the battery or work-interval rule. A text that matches none gets the still image. image only
 * looks the built name up in the shared image store, so a name without a resource gives none.
 */
#include "shared/StatusIcon.h"

#include <array>
#include <string_view>

#include "platform/ui/ImageStore.h"

namespace tracker {

namespace {

// The fallback when no keyword is found in the status text.
constexpr std::string_view kStill = "10s2.png";
// Without an extension: this is what the work-interval rule returns when it does not recognise the
// value.
constexpr std::string_view kIdle = "10s2";

struct Keyword {
    std::string_view text;
    std::string_view image;  // empty: a sub-rule decides
};

// First match wins, so the order matters: "离线未定位" must meet "离线" before "在线未定位".
constexpr std::array<Keyword, 15> kKeywords{{
    {"低电", ""},
    {"离线", "lx"},
    {"设备已过期", "lx"},
    {"电压不符", "lx"},
    {"待机未上线", "lx"},
    {"在线未定位", "lx"},
    {"潜伏", ""},
    {"行驶", "10s1.png"},
    {"暂停", "10s1.png"},
    {"移动", "10s1.png"},
    {"高速", "10s1.png"},
    {"停止", "10s2.png"},
    {"休眠", "10s2.png"},
    {"静止", "10s2.png"},
    {"基站定位", "基站.png"},
}};

// A field the record lacks reads as the empty string, which matches no keyword and none of the
// prefix tests below.
std::string text(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text without its last `count` characters (UTF-8 sequences, not bytes); none when that would
// leave nothing.
std::optional<std::string> dropLastCharacters(const std::string& value, int count) {
    std::size_t end = value.size();
    for (int i = 0; i < count; ++i) {
        // Dropping more characters than the text holds yields none rather than an empty name.
        if (end == 0) return std::nullopt;
        // Steps back over continuation bytes to the lead byte of the previous character. For
        // example, "12小时" is 2 + 3 + 3 bytes; with count 2, end moves from 8 to 5 to 2, giving
        // "12".
        do {
            --end;
        } while (end > 0 && isContinuationByte(value[end]));
    }
    if (end == 0) return std::nullopt;
    return value.substr(0, end);
}

}  // namespace

std::string StatusIcon::imageName(const Car& car) {
    const std::string status = text(car, Car::carstate);
    for (const auto& keyword : kKeywords) {
        if (status.find(keyword.text) == std::string::npos) continue;
        if (keyword.text == "低电") return batteryImage(car);
        if (keyword.text == "潜伏") return workIntervalImage(car);
        return std::string(keyword.image);
    }
    return std::string(kStill);
}

std::optional<std::string> StatusIcon::image(const Car& car) {
    return platform::ui::ImageStore::shared().imageNamed(imageName(car));
}

std::string StatusIcon::batteryImage(const Car& car) {
    const long long state = car.integer(Car::state);
    const std::string model = text(car, Car::model);
    // State 3 always picks dd3, and so does state 2 for the two listed models. Otherwise a spe of
    // at least 1 picks dd1, and anything lower, a missing value included, picks dd2.
    if (state == 3 || (state == 2 && (model == "H1" || model == "ZE03Dudiz"))) return "dd3.png";
    return car.integer(Car::spe) >= 1 ? "dd1.png" : "dd2.png";
}

std::string StatusIcon::workIntervalImage(const Car& car) {
    // A feedback of "1" selects the current interval fields; anything else, missing included,
    // selects the old ones.
    const bool current = text(car, Car::feedback) == "1";
    if (text(car, Car::model) == "ZE03Dudiz") {
        // Values carry their unit ("3天", "12小时"): days lose one character, hours two.
        const std::string v = text(car, current ? Car::gztime03ddj : Car::oldgztime03ddj);
        // Days are tested first, but a value starting with "12" or "24" matches neither day
        // prefix. So "3天" becomes "3d.png", and "12小时" drops two characters and becomes "12h.png".
        const bool days = v.starts_with("7") || v.starts_with("3");
        const bool hours = v.starts_with("1") || v.starts_with("12") || v.starts_with("24");
        if (!days && !hours) return std::string(kIdle);
        const auto number = dropLastCharacters(v, days ? 1 : 2);
        if (!number) return std::string(kIdle);
        return *number + (days ? "d.png" : "h.png");
    }
    if (current) {
        const std::string v = text(car, Car::XMtime);
        // The current value is matched loosely, by prefix or by containing 12 or 24, and is
        // appended whole: "6" gives "6h.png".
        const bool known = v.starts_with("1") || v.starts_with("3") || v.starts_with("6") ||
                           v.find("12") != std::string::npos || v.find("24") != std::string::npos;
        return known ? v + "h.png" : std::string(kIdle);
    }
    const std::string v = text(car, Car::oldXMtime);
    // The old value must equal one of these exactly; any other text gives the idle image.
    for (std::string_view known : {"1", "3", "6", "12", "24"}) {
        if (v == known) return v + "h.png";
    }
    return std::string(kIdle);
}

}  // namespace tracker
