#include "util/SystemUtil.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <variant>

#include "platform/crypto/Digest.h"
#include "platform/net/Http.h"
#include "util/ServiceSettings.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

constexpr const char* kServicePattern = "yyyy/MM/dd HH:mm:ss";

std::optional<std::string>& zoneSetting() {
    static std::optional<std::string> zone;
    return zone;
}

std::unique_ptr<icu::TimeZone> localZone() {
    if (const auto& name = zoneSetting()) {
        return std::unique_ptr<icu::TimeZone>(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(*name)));
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

std::unique_ptr<icu::SimpleDateFormat> formatter(const char* pattern, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern),
                                                          icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return nullptr;
    format->setTimeZone(zone);
    format->setLenient(false);
    return format;
}

UDate toUDate(SystemUtil::Date date) { return static_cast<UDate>(date.time_since_epoch().count()) * 1000.0; }

SystemUtil::Date fromUDate(UDate value) {
    return SystemUtil::Date(std::chrono::seconds(static_cast<long long>(std::floor(value / 1000.0))));
}

// The whole text must match the pattern.
std::optional<SystemUtil::Date> parse(std::string_view text, const char* pattern, const icu::TimeZone& zone) {
    auto format = formatter(pattern, zone);
    if (!format) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate value = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return fromUDate(value);
}

std::string format(SystemUtil::Date date, const char* pattern, const icu::TimeZone& zone) {
    auto formatterForZone = formatter(pattern, zone);
    if (!formatterForZone) return {};
    icu::UnicodeString out;
    formatterForZone->format(toUDate(date), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

// A URL as typed may hold characters that cannot stand in a URL; those are escaped.
std::string escapeUrl(std::string_view url) {
    return StringExtensions::percentEscaped(url, "-._~:/?#[]@!$&'()*+,;=%");
}

}  // namespace

void SystemUtil::setLocalTimeZone(std::optional<std::string> zoneName) { zoneSetting() = std::move(zoneName); }

std::chrono::seconds SystemUtil::localZoneOffset(Date date) {
    auto zone = localZone();
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(toUDate(date), false, raw, dst, status);
    if (U_FAILURE(status)) return std::chrono::seconds(0);
    return std::chrono::seconds((raw + dst) / 1000);
}

std::optional<SystemUtil::Date> SystemUtil::getInternetDate() {
    auto answer = platform::net::http().blockingGet(escapeUrl(ServiceSettings::timeServerURL()), kClockTimeout);
    const auto* response = std::get_if<platform::net::Response>(&answer);
    if (response == nullptr) return std::nullopt;
    auto header = platform::net::headerValue(response->headers, "Date");
    // "Thu, 12 May 2016 10:00:00 GMT": the weekday in front and the zone behind are cut off.
    if (!header || header->size() < 9) return std::nullopt;
    std::string_view wall = std::string_view(*header).substr(5, header->size() - 9);
    auto zone = localZone();
    auto date = parse(wall, "dd MMM yyyy HH:mm:ss", *zone);
    if (!date) return std::nullopt;
    return *date + ServiceSettings::serviceZoneOffset();
}

std::optional<SystemUtil::Date> SystemUtil::nowinternetDate() {
    auto date = getInternetDate();
    if (!date) return std::nullopt;
    return *date + localZoneOffset(*date);
}

std::string SystemUtil::getDir(long long d) {
    if (d >= 23 && d <= 67) return "东北";
    if (d >= 68 && d <= 112) return "正东";
    if (d >= 113 && d <= 157) return "东南";
    if (d >= 158 && d <= 202) return "正南";
    if (d >= 203 && d <= 247) return "西南";
    if (d >= 248 && d <= 292) return "正西";
    if (d >= 293 && d <= 337) return "西北";
    return "正北";
}

double SystemUtil::getDiffer(const std::string& first, const std::string& nowtime) {
    auto from = dateFromString(first);
    auto to = dateFromString(nowtime);
    if (!from || !to) return 0;
    return static_cast<double>((*to - *from).count());
}

std::string SystemUtil::gettime(long long s) {
    long long hours = (s / 3600) % 24;
    long long minutes = (s % 3600) / 60;
    if (s >= 86400 || s <= -86400) {
        return std::to_string(s / 86400) + "天" + std::to_string(hours) + "时" + std::to_string(minutes) + "分";
    }
    return std::to_string(hours) + "时" + std::to_string(minutes) + "分";
}

std::optional<SystemUtil::Date> SystemUtil::dateFromString(const std::string& text) {
    auto zone = localZone();
    return parse(text, kServicePattern, *zone);
}

std::string SystemUtil::stringFromDate(Date date) {
    auto zone = localZone();
    return format(date, kServicePattern, *zone);
}

std::optional<std::string> SystemUtil::generateTradeNO() {
    auto now = nowinternetDate();
    if (!now) return std::nullopt;
    // A generator of its own, so two orders in one second do not share their digits and the
    // process-wide generator is left alone.
    static std::mt19937 generator{std::random_device{}()};
    std::string number = format(*now, "yyyyMMddHHmmss", *icu::TimeZone::getGMT());
    if (number.size() != 14) return std::nullopt;
    static constexpr std::string_view kDigits = "0123456789";
    for (int i = 0; i < 6; ++i) number += kDigits[generator() % 10];
    return number;
}

std::optional<std::string> SystemUtil::getCurDate() {
    auto now = nowinternetDate();
    if (!now) return std::nullopt;
    // "now" already carries the service's 8 hours: written in GMT it shows the service's wall time.
    return format(*now, kServicePattern, *icu::TimeZone::getGMT());
}

std::optional<std::string> SystemUtil::getCurDateHH() {
    auto now = getCurDate();
    if (!now) return std::nullopt;
    auto blank = now->find(' ');
    auto colon = now->find(':');
    if (blank == std::string::npos || colon == std::string::npos || colon < blank) return std::nullopt;
    return now->substr(blank + 1, colon - blank - 1);
}

std::optional<std::string> SystemUtil::getTimeConversion(const std::string& serviceTime) {
    auto date = parse(serviceTime + " +0800", "yyyy/MM/dd HH:mm:ss Z", *icu::TimeZone::getGMT());
    if (!date) return std::nullopt;
    return stringFromDate(*date);
}

bool SystemUtil::isValidateMobile(const std::string& text) {
    return StringExtensions::matchesWhole(text, "^((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$");
}

bool SystemUtil::isValidateEmail(std::string_view text) {
    return StringExtensions::matchesWhole(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

std::string SystemUtil::md5(std::string_view text) { return platform::crypto::md5Hex(text); }

std::string SystemUtil::sha1(std::string_view text) { return platform::crypto::sha1Hex(text); }

}  // namespace tracker
