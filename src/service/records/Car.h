#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/xml/XmlDocument.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

// The device record. Every field holds a text or no value. Only the fields that are set take
// memory: a bit per field says which are set, and their texts share one buffer of exactly their
// size (the numbers of the position fields read once, a table of end offsets as narrow as the
// texts allow, then the characters), so a track of 100,000 points does not cost 59 strings a
// point.
class Car {
public:
#define TRACKER_CAR_FIELDS(X)                                                                    \
    X(t_id) X(vip_id) X(tName) X(parent) X(sn) X(sim) X(simpwd) X(chepai) X(carImg) X(addtime)  \
    X(endtime) X(addr) X(monthMS) X(simmsg) X(spe) X(dir) X(mil) X(gpstime) X(stoptime)         \
    X(model) X(gpssig) X(gsmsig) X(ctrl) X(stat) X(mino) X(maxo) X(comm) X(ranges)              \
    X(longitude) X(latitude) X(totalCount) X(offset_lon) X(offset_longitude) X(offset_lat)      \
    X(offset_latitude) X(nowtime) X(jzsta) X(version) X(addresshot) X(car_id) X(simstate)       \
    X(bat) X(feedback) X(state) X(XMtime) X(oldXMtime) X(dl) X(LBS) X(type) X(address) X(vol)   \
    X(carstate) X(WlkETime) X(oldLon) X(oldLat) X(energy) X(oldgztime03ddj) X(gztime03ddj)      \
    X(usertname)

    // Written `Car::tName` or `Car::Field::tName`.
    enum Field : std::uint8_t {
#define TRACKER_CAR_ENUM(name) name,
        TRACKER_CAR_FIELDS(TRACKER_CAR_ENUM)
#undef TRACKER_CAR_ENUM
        fieldCount
    };

    // The kinds of answer whose items become records, each with its own column of tags.
    enum class Answer : std::uint8_t {
        list,                // "selTerList"
        live,                // "selTerGZ" as the tracking screen reads it
        liveTab,             // "selTerGZ" as the tracking tab reads it (adds "mil", "energy")
        liveMonitor,         // "selTerGZ" as the monitor map reads it
        history,             // "selReplayB"
        soapTerminalList,    // SOAP Terminal of "getTerminalB" and "selTer"
        soapTerminalSingle,  // SOAP Terminal of "getTerminalBySnB"
        soapHistory,         // SOAP Terminal of "getHistoryB"
    };

    struct TagMapping {
        std::string_view tag;
        Field field;
    };

    // The tags an answer kind reads, in the order they are looked up.
    static std::span<const TagMapping> tagMap(Answer kind);

    // A new record from one form-route item: every tag of the kind's column gives its field the
    // item's text for the tag (the first element of that name), or leaves it with no value.
    static std::shared_ptr<Car> carWithItem(const GpsEnvelope::Item& item, Answer kind);
    // The same record as a value, for lists that hold their records in place.
    static Car withItem(const GpsEnvelope::Item& item, Answer kind);
    // The same from any element whose children carry the tags (the SOAP Terminal elements).
    static std::shared_ptr<Car> carWithElement(platform::xml::XmlNode element, Answer kind);
    // The same from any lookup of a tag's text.
    static std::shared_ptr<Car> carWithTags(
        Answer kind, const std::function<std::optional<std::string>(std::string_view tag)>& textOf);

    static std::string_view fieldName(Field field);
    static std::optional<Field> fieldNamed(std::string_view name);

    bool has(Field field) const { return (mask_ >> field) & 1u; }
    std::optional<std::string> get(Field field) const;
    // Valid until the record is next changed.
    std::optional<std::string_view> view(Field field) const;
    void set(Field field, std::optional<std::string> value);

    Car() = default;
    Car(const Car& other);
    Car& operator=(const Car& other);
    Car(Car&&) noexcept = default;
    Car& operator=(Car&&) noexcept = default;

    // Readers' conversions: no value reads as 0, a text by its leading number (0 when none).
    // The position fields answer from the number read when the record was made.
    double number(Field field) const {
        if (field < fieldCount && ((mask_ & kKeptNumbers) >> field & 1u) != 0) return keptNumber(field);
        return textNumber(field);
    }
    long long integer(Field field) const;

    // Heap bytes held by the record's texts (the record object itself not included).
    std::size_t heapBytes() const;

    class Builder;

private:
    static constexpr std::uint64_t bit(Field field) { return std::uint64_t{1} << field; }
    static constexpr std::uint64_t kFieldBits = (std::uint64_t{1} << fieldCount) - 1;
    // The top two bits of mask_ say how wide the end offsets are: 1, 2 or 4 bytes.
    static constexpr int kWidthShift = 62;
    // Fields whose number is read once, as the record is made: positions, which tracks and maps
    // read point after point.
    static constexpr std::uint64_t kKeptNumbers =
        std::uint64_t{1} << longitude | std::uint64_t{1} << latitude | std::uint64_t{1} << offset_lon |
        std::uint64_t{1} << offset_longitude | std::uint64_t{1} << offset_lat | std::uint64_t{1} << offset_latitude;

    // std::popcount without the instruction is a library call; the readers count bits often.
    static constexpr std::size_t bitCount(std::uint64_t x) {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
    }
    double keptNumber(Field field) const {
        double value;
        std::memcpy(&value, data_.get() + bitCount(mask_ & kKeptNumbers & (bit(field) - 1)) * sizeof value, sizeof value);
        return value;
    }
    double textNumber(Field field) const;

    std::size_t endWidth() const { return std::size_t{1} << (mask_ >> kWidthShift); }
    std::size_t numbersBytes() const;
    std::size_t endOffset(std::size_t index) const;
    std::size_t size() const;

    std::uint64_t mask_ = 0;
    // One double per kept number, one end offset per set field, then the texts; all in field
    // order. None while no field is set.
    std::unique_ptr<char[]> data_;
};

}  // namespace tracker
