#include "service/records/Car.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <forward_list>
#include <vector>

#include "service/records/TextNumber.h"

namespace tracker {

namespace {

constexpr std::array<std::string_view, Car::fieldCount> kFieldNames = {
#define TRACKER_CAR_NAME(name) #name,
    TRACKER_CAR_FIELDS(TRACKER_CAR_NAME)
#undef TRACKER_CAR_NAME
};
static_assert(Car::fieldCount == 59);

// Which live and SOAP readers take a tag: a tag only the tracking tab reads, a tag the monitor
// map does not read, a tag only the single-device SOAP answer reads.
enum Mark : std::uint8_t { none, tabOnly, notMonitor, singleOnly };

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
    return {};
}

struct Column {
    std::vector<Car::TagMapping> inOrder;   // table order
    std::vector<Car::TagMapping> byTag;     // sorted by tag, for lookups while walking an element
};

const Column& column(Car::Answer kind) {
    static const std::array<Column, kAnswerKinds> columns = [] {
        std::array<Column, kAnswerKinds> all;
        for (std::size_t k = 0; k < kAnswerKinds; ++k) {
            for (const Row& row : kTagMap) {
                std::string_view tag = cell(row, static_cast<Car::Answer>(k));
                if (!tag.empty()) all[k].inOrder.push_back({tag, row.field});
            }
            all[k].byTag = all[k].inOrder;
            std::sort(all[k].byTag.begin(), all[k].byTag.end(),
                      [](const auto& a, const auto& b) { return a.tag < b.tag; });
        }
        return all;
    }();
    return columns[static_cast<std::size_t>(kind)];
}

const Car::TagMapping* findTag(const std::vector<Car::TagMapping>& byTag, std::string_view tag) {
    auto it = std::lower_bound(byTag.begin(), byTag.end(), tag,
                               [](const Car::TagMapping& m, std::string_view t) { return m.tag < t; });
    return it != byTag.end() && it->tag == tag ? &*it : nullptr;
}

// The texts of a record being assembled, by field, before they are laid out in one buffer.
struct Texts {
    std::uint64_t mask = 0;
    std::array<std::string_view, Car::fieldCount> values{};

    void put(Car::Field field, std::string_view text) {
        mask |= std::uint64_t{1} << field;
        values[field] = text;
    }
};

std::uint32_t readEnd(const std::string& data, std::size_t index) {
    std::uint32_t end;
    std::memcpy(&end, data.data() + index * sizeof end, sizeof end);
    return end;
}

std::string layOut(const Texts& texts) {
    std::size_t count = std::popcount(texts.mask);
    std::size_t chars = 0;
    for (std::size_t f = 0; f < Car::fieldCount; ++f) {
        if ((texts.mask >> f) & 1u) chars += texts.values[f].size();
    }
    std::string data(count * sizeof(std::uint32_t) + chars, '\0');
    char* table = data.data();
    char* out = table + count * sizeof(std::uint32_t);
    std::uint32_t end = 0;
    for (std::size_t f = 0; f < Car::fieldCount; ++f) {
        if (!((texts.mask >> f) & 1u)) continue;
        std::string_view text = texts.values[f];
        if (!text.empty()) std::memcpy(out + end, text.data(), text.size());
        end += static_cast<std::uint32_t>(text.size());
        std::memcpy(table, &end, sizeof end);
        table += sizeof end;
    }
    return data;
}

}  // namespace

std::span<const Car::TagMapping> Car::tagMap(Answer kind) { return column(kind).inOrder; }

std::shared_ptr<Car> Car::carWithItem(const GpsEnvelope::Item& item, Answer kind) {
    return carWithElement(item.element(), kind);
}

std::shared_ptr<Car> Car::carWithElement(platform::xml::XmlNode element, Answer kind) {
    auto car = std::make_shared<Car>();
    if (!element) return car;
    const auto& byTag = column(kind).byTag;
    Texts texts;
    std::forward_list<std::string> assembled;  // texts that could not be read in place
    std::string scratch;
    for (xmlNode* child = element.raw()->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const TagMapping* mapping = findTag(byTag, reinterpret_cast<const char*>(child->name));
        if (mapping == nullptr || ((texts.mask >> mapping->field) & 1u)) continue;
        std::string_view text = GpsEnvelope::elementText(platform::xml::XmlNode(child), scratch);
        if (text.data() == scratch.data()) {
            assembled.push_front(std::move(scratch));
            scratch.clear();
            text = assembled.front();
        }
        texts.put(mapping->field, text);
    }
    car->mask_ = texts.mask;
    car->data_ = layOut(texts);
    return car;
}

std::shared_ptr<Car> Car::carWithTags(
    Answer kind, const std::function<std::optional<std::string>(std::string_view tag)>& textOf) {
    auto car = std::make_shared<Car>();
    for (const TagMapping& mapping : tagMap(kind)) {
        if (auto text = textOf(mapping.tag)) car->set(mapping.field, std::move(text));
    }
    return car;
}

std::string_view Car::fieldName(Field field) {
    return field < fieldCount ? kFieldNames[field] : std::string_view{};
}

std::optional<Car::Field> Car::fieldNamed(std::string_view name) {
    auto it = std::find(kFieldNames.begin(), kFieldNames.end(), name);
    if (it == kFieldNames.end()) return std::nullopt;
    return static_cast<Field>(it - kFieldNames.begin());
}

std::optional<std::string_view> Car::view(Field field) const {
    if (field >= fieldCount || !has(field)) return std::nullopt;
    std::size_t count = std::popcount(mask_);
    std::size_t index = std::popcount(mask_ & ((std::uint64_t{1} << field) - 1));
    std::uint32_t begin = index == 0 ? 0 : readEnd(data_, index - 1);
    std::uint32_t end = readEnd(data_, index);
    return std::string_view(data_).substr(count * sizeof(std::uint32_t) + begin, end - begin);
}

std::optional<std::string> Car::get(Field field) const {
    auto text = view(field);
    if (!text) return std::nullopt;
    return std::string(*text);
}

void Car::set(Field field, std::optional<std::string> value) {
    if (field >= fieldCount) return;
    Texts texts;
    for (std::size_t f = 0; f < fieldCount; ++f) {
        if (auto text = view(static_cast<Field>(f))) texts.put(static_cast<Field>(f), *text);
    }
    if (value) {
        texts.put(field, *value);
    } else {
        texts.mask &= ~(std::uint64_t{1} << field);
    }
    std::string data = layOut(texts);  // before data_ changes: the texts point into it
    mask_ = texts.mask;
    data_ = std::move(data);
}

double Car::number(Field field) const { return TextNumber::leadingNumber(view(field)); }

long long Car::integer(Field field) const { return TextNumber::leadingInteger(view(field)); }

std::size_t Car::heapBytes() const {
    // Short texts live inside the string object itself.
    std::string empty;
    return data_.capacity() > empty.capacity() ? data_.capacity() + 1 : 0;
}

}  // namespace tracker
