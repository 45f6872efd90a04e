#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>


namespace tracker {

// Shared static operations: the internet clock, date texts in the service's format
// ("yyyy/MM/dd HH:mm:ss"), compass words, durations, the trade number, the offset correction,
// validators and the digests.
class SystemUtil {
public:
    using Date = std::chrono::sys_seconds;

    // How long the clock waits for the time source.
    static constexpr std::chrono::seconds kClockTimeout{2};

    // The phone's zone: an IANA name ("Asia/Shanghai", "UTC"); no value uses the host's zone.
    static void setLocalTimeZone(std::optional<std::string> zoneName);
    // The local zone's offset from GMT at `date`.
    static std::chrono::seconds localZoneOffset(Date date);

    // Blocks the calling thread for at most two seconds; no date when the time source gives none.
    static std::optional<Date> getInternetDate();
    // The system's "now": the true current moment plus 8 hours, whatever the phone's zone.
    static std::optional<Date> nowinternetDate();

    static std::string getDir(long long degrees);
    // Seconds from `first` to `nowtime`, both times of the service; 0 when either is no such time.
    static double getDiffer(const std::string& first, const std::string& nowtime);
    static std::string gettime(long long seconds);
    // A date text in the phone's zone.
    static std::optional<Date> dateFromString(const std::string& text);
    // A time of the service, on its clock: `offset` east of UTC (`service_utc_offset` when not
    // given), which has no daylight saving. Read directly when every digit is in its place.
    static std::optional<Date> serviceDateFromString(std::string_view text);
    static std::optional<Date> serviceDateFromString(std::string_view text, std::chrono::seconds offset);
    static std::string stringFromDate(Date date);
    // No order number when the time source gives no date.
    static std::optional<std::string> generateTradeNO();

    static std::optional<std::string> getCurDate();
    static std::optional<std::string> getCurDateHH();
    static std::optional<std::string> getTimeConversion(const std::string& serviceTime);

    static bool isValidateMobile(const std::string& text);
    static bool isValidateEmail(std::string_view text);

    static std::string md5(std::string_view text);
    static std::string sha1(std::string_view text);
};

}  // namespace tracker
