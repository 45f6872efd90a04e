/*
 * Date handling for the service clock, built on ICU and std::chrono. Dates are whole seconds since
 * the epoch. Texts are read and written through SimpleDateFormat objects kept per thread and keyed
 * by pattern and zone, and the local zone is rebuilt only when the setting or TZ changes. The
 * internet clock reads a web server's Date header, and nowinternetDate turns it into the true
 * moment shifted by the service offset, which getCurDate and generateTradeNO write in GMT to show
 * the service's wall time. Service texts with every digit in place are read without ICU. Compass
 * words, durations, validators and digests sit beside these as plain functions.
 */
#include "util/SystemUtil.h"

#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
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

// Process-wide zone name set by setLocalTimeZone; each thread's cache in localZone compares itself
// against it.
std::optional<std::string>& zoneSetting() {
    static std::optional<std::string> zone;
    return zone;
}

// The phone's zone, made again only when the setting or the host's TZ changes: looking the host
// zone up reads the file system.
const icu::TimeZone& localZone() {
    struct Kept {
        std::optional<std::string> setting;
        std::optional<std::string> hostTz;
        std::unique_ptr<icu::TimeZone> zone;
    };
    thread_local Kept kept;
    const char* tz = std::getenv("TZ");
    std::optional<std::string> hostTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    const auto& setting = zoneSetting();
    // The zone is rebuilt when nothing is cached yet, when the setting has changed, or, with no
    // setting, when TZ has changed. The returned reference lasts until a later call on this thread
    // rebuilds it.
    if (!kept.zone || kept.setting != setting || (!setting && kept.hostTz != hostTz)) {
        kept.zone.reset(setting ? icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(*setting))
                                : icu::TimeZone::detectHostTimeZone());
        kept.setting = setting;
        kept.hostTz = std::move(hostTz);
    }
    return *kept.zone;
}

// The service's zone: a fixed offset, kept per offset.
const icu::TimeZone& serviceZone(std::chrono::seconds offset) {
    thread_local std::map<long long, std::unique_ptr<icu::TimeZone>> zones;
    // Keyed by whole seconds; operator[] inserts an empty slot that is filled below, so each
    // offset is built once per thread.
    auto& zone = zones[offset.count()];
    if (!zone) {
        // ICU takes milliseconds. The id is "GMT" plus the seconds, so 28800 gives "GMT28800", and
        // that id also enters the formatter key.
        zone = std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(offset.count() * 1000),
                                                     icu::UnicodeString::fromUTF8("GMT" + std::to_string(offset.count())));
    }
    return *zone;
}

// One formatter per pattern and zone, kept: making one compiles its number formats.
icu::SimpleDateFormat* formatter(const char* pattern, const icu::TimeZone& zone) {
    icu::UnicodeString zoneId;
    zone.getID(zoneId);
    // The key is the pattern, the zone id and the raw offset, one per line, so zones that share an
    // id but not an offset get separate formatters.
    std::string key(pattern);
    key += '\n';
    zoneId.toUTF8String(key);
    key += '\n' + std::to_string(zone.getRawOffset());
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> kept;
    auto found = kept.find(key);
    if (found != kept.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX locale fixes English month names for "MMM" and ASCII digits, whatever the phone's
    // language.
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern),
                                                          icu::Locale("en_US_POSIX"), status);
    // A failed build is not stored, so the next call tries again; callers treat null as no result.
    if (U_FAILURE(status)) return nullptr;
    format->setTimeZone(zone);
    // Strict reading: an out-of-range field such as month 13 fails instead of rolling over.
    format->setLenient(false);
    return kept.emplace(std::move(key), std::move(format)).first->second.get();
}

UDate toUDate(SystemUtil::Date date) { return static_cast<UDate>(date.time_since_epoch().count()) * 1000.0; }

SystemUtil::Date fromUDate(UDate value) {
    // ICU counts milliseconds as a double; flooring moves times before the epoch downward, so -500
    // ms gives -1 s, not 0.
    return SystemUtil::Date(std::chrono::seconds(static_cast<long long>(std::floor(value / 1000.0))));
}

// ICU counts the years before the Gregorian calendar's first whole one in the Julian calendar.
constexpr int kFirstGregorianYear = 1583;

// A service time with every digit in its place ("yyyy/MM/dd HH:mm:ss"), read without ICU and
// with the checks of its strict reading: the clock time on its wall, or none when a field is out
// of its range. No answer for another shape or an earlier year: the general reader decides those.
std::optional<std::optional<SystemUtil::Date>> fixedWallTime(std::string_view text) {
    static constexpr std::string_view kShape = "0000/00/00 00:00:00";
    // An outer none means the text has another shape and ICU decides; an inner none means the
    // shape fits but a field is out of range.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4);
    // Years before 1583 are left to ICU, whose calendar is Julian there, so both readers agree.
    if (year < kFirstGregorianYear) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), month(static_cast<unsigned>(number(5, 2))),
                              day(static_cast<unsigned>(number(8, 2)))};
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // year_month_day::ok checks the day against its month and leap years, so day 29 of month 02
    // passes only in a leap year; hours, minutes and seconds are checked here.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::optional<SystemUtil::Date>();
    // The result is the wall time read as if it were UTC; the caller subtracts the zone offset.
    return SystemUtil::Date(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second);
}

// The whole text must match the pattern.
std::optional<SystemUtil::Date> parse(std::string_view text, const char* pattern, const icu::TimeZone& zone) {
    auto* format = formatter(pattern, zone);
    if (!format) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate value = format->parse(input, position);
    // The text is rejected on any error or when some of it is left over: a time followed by " x"
    // fails because " x" is not consumed.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return fromUDate(value);
}

std::string format(SystemUtil::Date date, const char* pattern, const icu::TimeZone& zone) {
    auto* formatterForZone = formatter(pattern, zone);
    // With no formatter the result is an empty text.
    if (!formatterForZone) return {};
    icu::UnicodeString out;
    formatterForZone->format(toUDate(date), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

// A URL as typed may hold characters that cannot stand in a URL; those are escaped.
std::string escapeUrl(std::string_view url) {
    // Reserved characters and "%" are kept, so a valid or already escaped URL passes unchanged;
    // spaces and non-ASCII bytes are escaped.
    return StringExtensions::percentEscaped(url, "-._~:/?#[]@!$&'()*+,;=%");
}

}  // namespace

void SystemUtil::setLocalTimeZone(std::optional<std::string> zoneName) { zoneSetting() = std::move(zoneName); }

std::chrono::seconds SystemUtil::localZoneOffset(Date date) {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // false means the date is a UTC moment, not a local wall time. The raw and daylight offsets
    // are summed, and any ICU failure is taken as offset 0.
    localZone().getOffset(toUDate(date), false, raw, dst, status);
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
    // Cuts five characters in front ("Thu, ") and four behind (" GMT"), leaving "dd MMM yyyy
    // HH:mm:ss"; shorter headers were already turned away.
    std::string_view wall = std::string_view(*header).substr(5, header->size() - 9);
    // The wall time is read in the local zone, which moves it away from GMT by the local offset;
    // nowinternetDate adds that offset back.
    auto date = parse(wall, "dd MMM yyyy HH:mm:ss", localZone());
    if (!date) return std::nullopt;
    return *date + ServiceSettings::serviceZoneOffset();
}

std::optional<SystemUtil::Date> SystemUtil::nowinternetDate() {
    auto date = getInternetDate();
    if (!date) return std::nullopt;
    // Trace: a header wall time of 10:00:00 on a phone at UTC+2 parses to 08:00 UTC; adding 8
    // hours gives 16:00 and adding 2 hours gives 18:00, which written in GMT is the service's
    // 18:00.
    return *date + localZoneOffset(*date);
}

std::string SystemUtil::getDir(long long d) {
    // 45-degree sectors centred on the eight directions, the first covering 23 to 67.
    if (d >= 23 && d <= 67) return "东北";
    if (d >= 68 && d <= 112) return "正东";
    if (d >= 113 && d <= 157) return "东南";
    if (d >= 158 && d <= 202) return "正南";
    if (d >= 203 && d <= 247) return "西南";
    if (d >= 248 && d <= 292) return "正西";
    if (d >= 293 && d <= 337) return "西北";
    // Below 23, above 337, and anything outside 0 to 359, negatives included, falls to this word.
    return "正北";
}

double SystemUtil::getDiffer(const std::string& first, const std::string& nowtime) {
    const auto offset = ServiceSettings::serviceZoneOffset();
    // One offset is read for both texts, so a settings change between the two reads cannot split
    // them.
    auto from = serviceDateFromString(first, offset);
    auto to = serviceDateFromString(nowtime, offset);
    if (!from || !to) return 0;
    // The result is negative when nowtime is earlier than first.
    return static_cast<double>((*to - *from).count());
}

std::string SystemUtil::gettime(long long s) {
    // Seconds below a minute are dropped and hours are taken modulo a day: 90061 gives "1天1时1分".
    long long hours = (s / 3600) % 24;
    long long minutes = (s % 3600) / 60;
    // The day part appears only from a whole day on, so 3661 gives "1时1分".
    if (s >= 86400 || s <= -86400) {
        return std::to_string(s / 86400) + "天" + std::to_string(hours) + "时" + std::to_string(minutes) + "分";
    }
    return std::to_string(hours) + "时" + std::to_string(minutes) + "分";
}

std::optional<SystemUtil::Date> SystemUtil::dateFromString(const std::string& text) {
    return parse(text, kServicePattern, localZone());
}

std::optional<SystemUtil::Date> SystemUtil::serviceDateFromString(std::string_view text) {
    return serviceDateFromString(text, ServiceSettings::serviceZoneOffset());
}

std::optional<SystemUtil::Date> SystemUtil::serviceDateFromString(std::string_view text, std::chrono::seconds offset) {
    // A fixed-shape text is read directly, and an invalid one is final; only other shapes reach
    // ICU.
    if (auto fixed = fixedWallTime(text)) {
        if (!*fixed) return std::nullopt;
        // The wall time is offset east of UTC, so a wall time of 08:00:00 with offset 28800 gives
        // 00:00:00 UTC.
        return **fixed - offset;
    }
    return parse(text, kServicePattern, serviceZone(offset));
}

std::string SystemUtil::stringFromDate(Date date) { return format(date, kServicePattern, localZone()); }

std::optional<std::string> SystemUtil::generateTradeNO() {
    auto now = nowinternetDate();
    if (!now) return std::nullopt;
    // A generator of its own, so two orders in one second do not share their digits and the
    // process-wide generator is left alone.
    static std::mt19937 generator{std::random_device{}()};
    // now already holds the service's wall time, so writing it in GMT gives those digits: 14
    // digits from year to second.
    std::string number = format(*now, "yyyyMMddHHmmss", *icu::TimeZone::getGMT());
    // Any other length, such as the empty text of a failed formatter or a five-digit year, gives
    // none.
    if (number.size() != 14) return std::nullopt;
    static constexpr std::string_view kDigits = "0123456789";
    // Six random digits follow, so the number has 20 digits in all.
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
    // The hour is the text between the first blank and the first colon, e.g. "18" from a wall time
    // of 18:00:00.
    auto blank = now->find(' ');
    auto colon = now->find(':');
    if (blank == std::string::npos || colon == std::string::npos || colon < blank) return std::nullopt;
    return now->substr(blank + 1, colon - blank - 1);
}

std::optional<std::string> SystemUtil::getTimeConversion(const std::string& serviceTime) {
    // The service time is read with a literal +0800, not service_utc_offset, then written in the
    // phone's zone: 10:00:00 on a UTC phone comes out as 02:00:00.
    auto date = parse(serviceTime + " +0800", "yyyy/MM/dd HH:mm:ss Z", *icu::TimeZone::getGMT());
    if (!date) return std::nullopt;
    return stringFromDate(*date);
}

bool SystemUtil::isValidateMobile(const std::string& text) {
    // Whole-text match: 11 digits opening with 13, 15 or 18; after 15, any digit except 4 is
    // accepted.
    return StringExtensions::matchesWhole(text, "^((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$");
}

bool SystemUtil::isValidateEmail(std::string_view text) {
    // Whole-text match, case-sensitive but with both cases listed; the last label needs two to
    // four letters.
    return StringExtensions::matchesWhole(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

// The platform hex is returned as it is; StringExtensions::stringFromMD5 forces lowercase and
// refuses empty text.
std::string SystemUtil::md5(std::string_view text) { return platform::crypto::md5Hex(text); }

std::string SystemUtil::sha1(std::string_view text) { return platform::crypto::sha1Hex(text); }

}  // namespace tracker
