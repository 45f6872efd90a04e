/*
 * Maps the service's element tags onto Car fields for eight kinds of answer and builds compact
 * Cars from them. kTagMap holds one row per field with a tag per answer column, and column()
 * expands it into each kind's tag list. TagTable packs, for each tag, the field each kind reads
 * into one byte per kind, so a parser looks an element name up once and picks its kind's byte.
 * Builders collect the texts, with the first text of each field winning, and build a Car whose
 * texts sit in one block addressed through the field mask; set() rebuilds that block whole.
 */
#include "service/records/Car.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <forward_list>
#include <vector>

#include "service/records/CarBuilder.h"
#include "service/records/TagFields.h"
#include "service/records/TextNumber.h"

namespace tracker {

namespace {

// Field names in enum order, taken from the same field list, so fieldName and fieldNamed index
// them by Field.
constexpr std::array<std::string_view, Car::fieldCount> kFieldNames = {
#define TRACKER_CAR_NAME(name) #name,
    TRACKER_CAR_FIELDS(TRACKER_CAR_NAME)
#undef TRACKER_CAR_NAME
};
static_assert(Car::fieldCount == 59);

// Which live and SOAP readers take a tag: a tag only the tracking tab reads, a tag the monitor
// map does not read, a tag only the single-device SOAP answer reads.
enum Mark : std::uint8_t { none, tabOnly, notMonitor, singleOnly };

// The live column serves three live kinds and soapTerminal serves two, narrowed by mark in cell().
struct Row {
    Car::Field field;
    std::string_view list, live, history, soapTerminal, soapHistory;
    Mark mark = none;
};

// The terminal tag map, one row per field in declaration order; an empty cell: not read.
constexpr Row kTagMap[] = {
    {Car::t_id, "t_id", "t_id", "", "t_id", ""},
    {Car::vip_id, "vip_id", "vip_id", "", "vip_id", ""},
    {Car::tName, "tname", "tname", "", "tName", ""},
    {Car::parent, "parent", "parent", "", "parent", ""},
    {Car::sn, "sn", "sn", "", "sn", ""},
    {Car::sim, "sim", "sim", "", "sim", ""},
    {Car::simpwd, "simpwd", "simpwd", "", "simpwd", "", singleOnly},
    {Car::chepai, "chepai", "chepai", "", "chepai", ""},
    {Car::carImg, "carimg", "carimg", "", "carImg", ""},
    {Car::addtime, "addtime", "addtime", "", "addtime", ""},
    {Car::endtime, "endtime", "endtime", "", "endtime", ""},
    {Car::addr, "address", "", "", "address", ""},
    {Car::monthMS, "", "", "", "monthMS", "", singleOnly},
    {Car::simmsg, "simmsg", "simmsg", "", "simmsg", "", singleOnly},
    {Car::spe, "spe", "spe", "spe", "spe", "spe"},
    {Car::dir, "dir", "dir", "dir", "dir", "dir"},
    {Car::mil, "", "mil", "mil", "", "mil", tabOnly},
    {Car::gpstime, "gpstime", "gpstime", "gpstime", "gpstime", "gpstime"},
    {Car::stoptime, "stoptime", "stoptime", "", "stoptime", "stoptime"},
    {Car::model, "model", "model", "", "model", ""},
    {Car::gpssig, "", "", "", "gpssig", ""},
    {Car::gsmsig, "", "", "", "gsmsig", ""},
    {Car::ctrl, "ctrl", "ctrl", "", "ctrl", ""},
    {Car::stat, "stat", "stat", "", "stat", ""},
    {Car::mino, "", "", "", "mino", ""},
    {Car::maxo, "", "", "", "maxo", ""},
    {Car::comm, "sosnumber", "sosnumber", "", "comm", ""},
    {Car::ranges, "", "", "", "ranges", ""},
    {Car::longitude, "lon", "lon", "lon", "lon", "lon"},
    {Car::latitude, "lat", "lat", "lat", "lat", "lat"},
    {Car::totalCount, "totalcount", "", "", "totalCount", ""},
    {Car::offset_lon, "", "", "", "blng", "blng"},
    {Car::offset_longitude, "", "", "", "blng1", "blng1"},
    {Car::offset_lat, "", "", "", "blat", "blat"},
    {Car::offset_latitude, "", "", "", "blat1", "blat1"},
    {Car::nowtime, "nowtime", "nowtime", "nowtime", "nowtime", "nowtime"},
    {Car::jzsta, "jzstate", "jzstate", "", "jzsta", ""},
    {Car::version, "versions", "versions", "", "versions", ""},
    {Car::addresshot, "", "", "", "addresshot", "", singleOnly},
    {Car::car_id, "carid", "carid", "", "car_id", "", singleOnly},
    {Car::simstate, "simstate", "simstate", "", "", ""},
    {Car::bat, "", "", "", "bat", ""},
    {Car::feedback, "feedback", "feedback", "", "feedback", ""},
    {Car::state, "commstate", "commstate", "", "state", ""},
    {Car::XMtime, "gztime", "gztime", "", "XMtime", ""},
    {Car::oldXMtime, "oldgztime", "oldgztime", "", "oldXMtime", ""},
    {Car::dl, "dl", "dl", "", "dl", ""},
    {Car::LBS, "lbs", "lbs", "", "LBS", ""},
    {Car::type, "", "", "type", "", "type"},
    {Car::address, "", "address", "address", "", "address"},
    {Car::vol, "vol", "vol", "", "vol", ""},
    {Car::carstate, "carstate", "carstate", "", "carstate", ""},
    {Car::WlkETime, "wlkendtime", "wlkendtime", "", "", ""},
    {Car::oldLon, "", "oldlon", "", "", ""},
    {Car::oldLat, "", "oldlat", "", "", ""},
    {Car::energy, "", "energy", "", "", "", tabOnly},
    {Car::oldgztime03ddj, "oldgztime03ddj", "oldgztime03ddj", "", "", "", notMonitor},
    {Car::gztime03ddj, "gztime03ddj", "gztime03ddj", "", "", "", notMonitor},
    {Car::usertname, "usertname", "usertname", "", "", "", notMonitor},
};
static_assert(std::size(kTagMap) == Car::fieldCount);

constexpr std::size_t kAnswerKinds = 8;

// Example: mil is tabOnly, so only liveTab reads it; usertname is notMonitor, so live and liveTab
// read it but liveMonitor does not; simpwd is singleOnly, so soapTerminalSingle reads it and
// soapTerminalList does not.
std::string_view cell(const Row& row, Car::Answer kind) {
    switch (kind) {
        case Car::Answer::list: return row.list;
        case Car::Answer::live: return row.mark == tabOnly ? std::string_view{} : row.live;
        case Car::Answer::liveTab: return row.live;
        case Car::Answer::liveMonitor:
            return row.mark == tabOnly || row.mark == notMonitor ? std::string_view{} : row.live;
        case Car::Answer::history: return row.history;
        case Car::Answer::soapTerminalList: return row.mark == singleOnly ? std::string_view{} : row.soapTerminal;
        case Car::Answer::soapTerminalSingle: return row.soapTerminal;
        case Car::Answer::soapHistory: return row.soapHistory;
    }
    // Not reached for a valid kind; a cast from an out-of-range value lands here and reads
    // nothing.
    return {};
}

// The tags each kind reads, in table order.
const std::vector<Car::TagMapping>& column(Car::Answer kind) {
    // Built once on first use, all eight kinds together.
    static const std::array<std::vector<Car::TagMapping>, kAnswerKinds> columns = [] {
        std::array<std::vector<Car::TagMapping>, kAnswerKinds> all;
        for (std::size_t k = 0; k < kAnswerKinds; ++k) {
            for (const Row& row : kTagMap) {
                std::string_view tag = cell(row, static_cast<Car::Answer>(k));
                if (!tag.empty()) all[k].push_back({tag, row.field});
            }
        }
        return all;
    }();
    return columns[static_cast<std::size_t>(kind)];
}

static_assert(kAnswerKinds <= sizeof(TagFields), "a byte of TagFields per kind of answer");

// Every byte holds fieldCount, which fieldFor reads as no field, for every kind at once.
constexpr TagFields kNoFields = 0x0101010101010101u * Car::fieldCount;

// Kind k owns bits 8k to 8k+7: that byte is cleared, then the field is written there, so a tag
// read by several kinds keeps each kind's own field.
constexpr TagFields withField(TagFields fields, Car::Answer kind, Car::Field field) {
    const unsigned shift = 8 * static_cast<unsigned>(kind);
    return (fields & ~(TagFields{0xff} << shift)) | TagFields{field} << shift;
}

std::optional<Car::Field> fieldFor(TagFields fields, Car::Answer kind) {
    const auto field = static_cast<Car::Field>(fields >> (8 * static_cast<unsigned>(kind)) & 0xff);
    return field == Car::fieldCount ? std::nullopt : std::optional<Car::Field>(field);
}

// Every tag of any kind in an open-addressed hash table at most a third full, each slot with the
// field every kind fills from the tag: an element's name costs one hash and one compare.
class TagTable {
public:
    // One tag may map to different fields by kind: "address" is addr for list and both SOAP
    // terminal kinds, but address for the three live kinds, history and SOAP history, and all of
    // these land in the one slot.
    TagTable() {
        for (std::size_t k = 0; k < kAnswerKinds; ++k) {
            const auto kind = static_cast<Car::Answer>(k);
            for (const Car::TagMapping& mapping : column(kind)) {
                Slot& slot = slots_[indexOf(mapping.tag)];
                slot.tag = mapping.tag;
                slot.fields = withField(slot.fields, kind, mapping.field);
            }
        }
    }

    TagFields fields(std::string_view tag) const {
        const Slot& slot = slots_[indexOf(tag)];
        return slot.tag == tag ? slot.fields : kNoFields;  // an empty slot reads no field for any kind
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        std::string_view tag;
        TagFields fields = kNoFields;
    };

    // The tag's slot, or the empty slot where it would go.
    std::size_t indexOf(std::string_view tag) const {
        // A multiply-xor hash over the tag's bytes, reduced modulo the slot count.
        std::uint32_t hash = 2166136261u;
        for (char c : tag) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        std::size_t index = hash % kSlots;
        while (!slots_[index].tag.empty() && slots_[index].tag != tag) index = (index + 1) % kSlots;
        return index;
    }

    std::array<Slot, kSlots> slots_{};
};

}  // namespace

TagFields tagFieldsOf(std::string_view tag) {
    // Built on the first call; the language makes the static's initialisation thread-safe.
    static const TagTable table;
    return table.fields(tag);
}

std::span<const Car::TagMapping> Car::tagMap(Answer kind) { return column(kind); }

std::shared_ptr<Car> Car::carWithItem(const GpsEnvelope::Item& item, Answer kind) {
    return std::make_shared<Car>(withItem(item, kind));
}

Car Car::withItem(const GpsEnvelope::Item& item, Answer kind) {
    Builder builder;
    // The first element for a field wins; later duplicates of it are skipped.
    item.forEachField([&](TagFields fields, std::string_view text) {
        const auto field = fieldFor(fields, kind);
        if (field && !builder.has(*field)) builder.put(*field, text);
    });
    return builder.build();
}

std::shared_ptr<Car> Car::carWithElement(platform::xml::XmlNode element, Answer kind) {
    if (!element) return std::make_shared<Car>();
    Builder builder;
    std::forward_list<std::string> assembled;  // texts that could not be read in place
    std::string scratch;
    for (xmlNode* child = element.raw()->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const auto field = fieldFor(tagFieldsOf(reinterpret_cast<const char*>(child->name)), kind);
        if (!field || builder.has(*field)) continue;
        std::string_view text = GpsEnvelope::elementText(platform::xml::XmlNode(child), scratch);
        // A text assembled in scratch is moved into a list node, whose storage stays put as more
        // nodes are added, so the view handed to the builder stays valid until build(); scratch is
        // then cleared for the next element.
        if (text.data() == scratch.data()) {
            assembled.push_front(std::move(scratch));
            scratch.clear();
            text = assembled.front();
        }
        builder.put(*field, text);
    }
    return std::make_shared<Car>(builder.build());
}

std::shared_ptr<Car> Car::carWithTags(
    Answer kind, const std::function<std::optional<std::string>(std::string_view tag)>& textOf) {
    Builder builder;
    std::forward_list<std::string> texts;
    for (const TagMapping& mapping : tagMap(kind)) {
        // Each text lives in the list until build(), so the builder can hold views into it.
        if (auto text = textOf(mapping.tag)) builder.put(mapping.field, texts.emplace_front(std::move(*text)));
    }
    return std::make_shared<Car>(builder.build());
}

std::string_view Car::fieldName(Field field) {
    // An out-of-range field gives an empty name.
    return field < fieldCount ? kFieldNames[field] : std::string_view{};
}

std::optional<Car::Field> Car::fieldNamed(std::string_view name) {
    // A linear search over the 59 names; an unknown name gives none.
    auto it = std::find(kFieldNames.begin(), kFieldNames.end(), name);
    if (it == kFieldNames.end()) return std::nullopt;
    return static_cast<Field>(it - kFieldNames.begin());
}

Car::Car(const Car& other) : mask_(other.mask_) {
    // An empty Car has no block; otherwise size() bytes are copied raw, since the block holds only
    // numbers, offsets and characters.
    if (!other.data_) return;
    const std::size_t bytes = other.size();
    data_ = std::make_unique_for_overwrite<char[]>(bytes);
    std::memcpy(data_.get(), other.data_.get(), bytes);
}

Car& Car::operator=(const Car& other) {
    if (this != &other) *this = Car(other);
    return *this;
}

// Kept numbers come first in the block: one double for each mask bit that is also in kKeptNumbers.
std::size_t Car::numbersBytes() const { return bitCount(mask_ & kKeptNumbers) * sizeof(double); }

// Offsets follow the numbers, each endWidth() bytes wide, and are read with memcpy because they
// need not be aligned; each one is the end of a text, measured from the start of the characters.
std::size_t Car::endOffset(std::size_t index) const {
    const char* at = data_.get() + numbersBytes() + index * endWidth();
    switch (endWidth()) {
        case 1: return static_cast<unsigned char>(*at);
        case 2: {
            std::uint16_t end;
            std::memcpy(&end, at, sizeof end);
            return end;
        }
        default: {
            std::uint32_t end;
            std::memcpy(&end, at, sizeof end);
            return end;
        }
    }
}

std::size_t Car::size() const {
    const std::size_t count = bitCount(mask_ & kFieldBits);
    if (count == 0) return 0;
    // Example: three fields, width 1, ends 4, 9 and 12, and no kept numbers give 3 + 12 = 15
    // bytes.
    return numbersBytes() + count * endWidth() + endOffset(count - 1);
}

std::optional<std::string_view> Car::view(Field field) const {
    if (field >= fieldCount || !has(field)) return std::nullopt;
    const std::size_t count = bitCount(mask_ & kFieldBits);
    // The index is the count of set fields below this one, so texts are stored in field order.
    // Example: with fields 2, 5 and 9 set, field 5 is index 1, and its text runs from end 0 to end
    // 1.
    const std::size_t index = bitCount(mask_ & (bit(field) - 1));
    const std::size_t begin = index == 0 ? 0 : endOffset(index - 1);
    const std::size_t end = endOffset(index);
    const char* chars = data_.get() + numbersBytes() + count * endWidth();
    return std::string_view(chars + begin, end - begin);
}

std::optional<std::string> Car::get(Field field) const {
    auto text = view(field);
    if (!text) return std::nullopt;
    return std::string(*text);
}

// Every set field is put into a fresh builder along with the new value, so each set costs a full
// rebuild of the block.
void Car::set(Field field, std::optional<std::string> value) {
    if (field >= fieldCount) return;
    Builder builder;
    for (std::size_t f = 0; f < fieldCount; ++f) {
        if (auto text = view(static_cast<Field>(f))) builder.put(static_cast<Field>(f), *text);
    }
    if (value) {
        builder.put(field, *value);
    } else {
        builder.remove(field);
    }
    *this = builder.build();  // built before data_ changes: the texts point into it
}

// Reads the leading number of the field's text, present or not, by TextNumber's rules.
double Car::textNumber(Field field) const { return TextNumber::leadingNumber(view(field)); }

long long Car::integer(Field field) const { return TextNumber::leadingInteger(view(field)); }

// Only the block is on the heap, so this is its size; an empty Car counts zero.
std::size_t Car::heapBytes() const { return size(); }

}  // namespace tracker
