/*
 * Covers the Car record: how each answer kind maps XML tags to fields, how the record stores only
 * the fields that were set, and how field text reads as numbers. A record is filled from a parsed
 * GpsEnvelope item through carWithItem or withItem, or from any tag lookup through carWithTags. It
 * is then read with get, has, number and integer. TextNumber supplies the leading-number parsing
 * that number and integer are compared against.
 */
#include "service/records/Car.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <limits>
#include <string>

#include "service/records/GpsEnvelope.h"
#include "service/records/TextNumber.h"

namespace tracker {
namespace {

// Every tag that any answer kind reads, each element holding its own tag name as text, so a
// field's text tells which tag filled it.
const char* const kAllTags[] = {
    "t_id", "vip_id", "tname", "tName", "parent", "sn", "sim", "simpwd", "chepai", "carimg", "carImg",
    "addtime", "endtime", "address", "monthMS", "simmsg", "spe", "dir", "mil", "gpstime", "stoptime",
    "model", "gpssig", "gsmsig", "ctrl", "stat", "mino", "maxo", "sosnumber", "comm", "ranges", "lon",
    "lat", "totalcount", "totalCount", "blng", "blng1", "blat", "blat1", "nowtime", "jzstate", "jzsta",
    "versions", "addresshot", "carid", "car_id", "simstate", "bat", "feedback", "commstate", "state",
    "gztime", "XMtime", "oldgztime", "oldXMtime", "dl", "lbs", "LBS", "type", "vol", "carstate",
    "wlkendtime", "oldlon", "oldlat", "energy", "oldgztime03ddj", "gztime03ddj", "usertname", "typ",
};

// Builds one item in which each tag's text is its own name, so after a fill, get(field) names the
// tag that field came from.
GpsEnvelope everyTagEnvelope() {
    std::string body = "<GPS><result>1</result><item>";
    for (const char* tag : kAllTags) body += std::string("<") + tag + ">" + tag + "</" + tag + ">";
    body += "</item></GPS>";
    return GpsEnvelope::parse(body);
}

// filled is both the number of fields the kind sets from the every-tag item and the size of its
// tag map. An unset entry in expected asserts that the kind does not fill that field at all.
struct KindCase {
    const char* name;
    Car::Answer kind;
    std::size_t filled;
    std::map<Car::Field, std::optional<std::string>> expected;  // field -> the tag that filled it
};

// One field can come from differently named tags in different kinds. The list kind reads tName
// from "tname" while the SOAP terminal list reads "tName", and the list kind fills comm from
// "sosnumber". Only the SOAP terminal kinds here fill the offset fields, from blat, blat1, blng
// and blng1.
TEST(CarTest, EachAnswerKindFillsItsOwnColumn) {
    const std::optional<std::string> unset;
    const KindCase cases[] = {
        {"list", Car::Answer::list, 41,
         {{Car::tName, "tname"}, {Car::carImg, "carimg"}, {Car::addr, "address"}, {Car::address, unset},
          {Car::comm, "sosnumber"}, {Car::totalCount, "totalcount"}, {Car::oldLat, unset}, {Car::oldLon, unset},
          {Car::jzsta, "jzstate"}, {Car::version, "versions"}, {Car::car_id, "carid"}, {Car::state, "commstate"},
          {Car::XMtime, "gztime"}, {Car::oldXMtime, "oldgztime"}, {Car::LBS, "lbs"}, {Car::WlkETime, "wlkendtime"},
          {Car::mil, unset}, {Car::offset_lat, unset}, {Car::usertname, "usertname"}}},
        {"live (tracking screen)", Car::Answer::live, 42,
         {{Car::address, "address"}, {Car::addr, unset}, {Car::oldLat, "oldlat"}, {Car::oldLon, "oldlon"},
          {Car::mil, unset}, {Car::energy, unset}, {Car::totalCount, unset}, {Car::gztime03ddj, "gztime03ddj"}}},
        {"live (tracking tab)", Car::Answer::liveTab, 44,
         {{Car::mil, "mil"}, {Car::energy, "energy"}, {Car::address, "address"}}},
        {"live (monitor map)", Car::Answer::liveMonitor, 39,
         {{Car::oldgztime03ddj, unset}, {Car::gztime03ddj, unset}, {Car::usertname, unset}, {Car::mil, unset},
          {Car::oldLat, "oldlat"}}},
        {"history", Car::Answer::history, 9,
         {{Car::type, "type"}, {Car::address, "address"}, {Car::mil, "mil"}, {Car::t_id, unset},
          {Car::stoptime, unset}, {Car::longitude, "lon"}}},
        {"SOAP terminal list", Car::Answer::soapTerminalList, 43,
         {{Car::tName, "tName"}, {Car::carImg, "carImg"}, {Car::addr, "address"}, {Car::comm, "comm"},
          {Car::offset_lon, "blng"}, {Car::offset_longitude, "blng1"}, {Car::offset_lat, "blat"},
          {Car::offset_latitude, "blat1"}, {Car::monthMS, unset}, {Car::simmsg, unset}, {Car::simpwd, unset},
          {Car::car_id, unset}, {Car::addresshot, unset}, {Car::simstate, unset}, {Car::state, "state"}}},
        {"SOAP single terminal", Car::Answer::soapTerminalSingle, 48,
         {{Car::monthMS, "monthMS"}, {Car::simmsg, "simmsg"}, {Car::simpwd, "simpwd"}, {Car::car_id, "car_id"},
          {Car::addresshot, "addresshot"}}},
        {"SOAP history", Car::Answer::soapHistory, 14,
         {{Car::offset_latitude, "blat1"}, {Car::address, "address"}, {Car::addr, unset}, {Car::stoptime, "stoptime"},
          {Car::type, "type"}}},
    };
    GpsEnvelope envelope = everyTagEnvelope();
    ASSERT_EQ(envelope.items().size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto car = Car::carWithItem(envelope.items()[0], c.kind);
        std::size_t filled = 0;
        // Counts the set fields by walking every Field index below fieldCount.
        for (int f = 0; f < Car::fieldCount; ++f) filled += car->has(static_cast<Car::Field>(f));
        EXPECT_EQ(filled, c.filled);
        // Since every tag is present, a filled count equal to the tag map's size shows that no two
        // tags of a kind land on the same field.
        EXPECT_EQ(Car::tagMap(c.kind).size(), c.filled);
        for (const auto& [field, tag] : c.expected) {
            EXPECT_EQ(car->get(field), tag) << Car::fieldName(field);
        }
    }
}

// Text is kept exactly, surrounding spaces included. A repeated tag keeps its first occurrence, an
// empty element gives an empty string, and an absent one gives nullopt. Tag names match by case,
// so "tName" does not fill the list kind's tName field.
TEST(CarTest, ItemTextIsTakenAsIsWithMissingDistinctFromEmpty) {
    GpsEnvelope envelope = GpsEnvelope::parse(
        "<GPS><result>1</result>"
        "<item><address/><tname> Car 1 </tname><tname>second</tname><sn>868</sn></item>"
        "<item><tName>wrong case</tName><carstate>在线未定位</carstate></item>"
        "</GPS>");
    ASSERT_EQ(envelope.items().size(), 2u);
    auto first = Car::carWithItem(envelope.items()[0], Car::Answer::list);
    EXPECT_EQ(first->get(Car::addr), "");
    EXPECT_EQ(first->get(Car::tName), " Car 1 ");
    EXPECT_EQ(first->get(Car::sn), "868");
    EXPECT_EQ(first->get(Car::model), std::nullopt);

    auto second = Car::carWithItem(envelope.items()[1], Car::Answer::list);
    EXPECT_EQ(second->get(Car::addr), std::nullopt);
    EXPECT_EQ(second->get(Car::tName), std::nullopt);
    EXPECT_EQ(second->get(Car::carstate), "在线未定位");
}

TEST(CarTest, ALongAnswersRecordsFindTheirFieldsWhateverTheTagOrder) {
    std::string body = "<GPS><result>1</result>";
    constexpr int kItems = 5000;  // many of the parser's chunks
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        // Odd and even items order their tags differently, and even items repeat tname with "no"
        // after the real value. Only a lookup that keeps the first occurrence yields t<n> for
        // them.
        body += i % 2 ? "<item><sn>" + n + "</sn><lon>1" + n + "</lon><other>x</other><tname>t" + n + "</tname></item>"
                      : "<item><other/><tname>t" + n + "</tname><lon>1" + n + "</lon><sn>" + n + "</sn><tname>no</tname></item>";
    }
    GpsEnvelope envelope = GpsEnvelope::parse(body + "</GPS>");
    ASSERT_EQ(envelope.items().size(), static_cast<std::size_t>(kItems));
    // Samples both parities, the first items, one near the middle and the last item, so records
    // deep in the answer are read too.
    for (int i : {0, 1, 2, kItems / 2 + 1, kItems - 1}) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        const Car list = Car::withItem(envelope.items()[static_cast<std::size_t>(i)], Car::Answer::list);
        EXPECT_EQ(list.get(Car::sn), n);
        EXPECT_EQ(list.get(Car::tName), "t" + n);
        EXPECT_EQ(list.number(Car::longitude), std::stod("1" + n));
        const Car history = Car::withItem(envelope.items()[static_cast<std::size_t>(i)], Car::Answer::history);
        // The history kind does not fill sn, but it still fills longitude from lon.
        EXPECT_EQ(history.get(Car::sn), std::nullopt);
        EXPECT_EQ(history.get(Car::longitude), "1" + n);
    }
}

// carWithTags asks the callback for the tags the kind maps. monthMS is offered but stays unset,
// because the terminal-list kind does not fill it, while the single-terminal kind does.
TEST(CarTest, SoapRecordsFillFromAnyTagLookup) {
    std::map<std::string, std::string> terminal = {{"comm", "13800000000,13900000000"}, {"typ", "x"},
                                                   {"monthMS", "2016/01/01"}, {"tName", "Bike"}};
    auto car = Car::carWithTags(Car::Answer::soapTerminalList, [&](std::string_view tag) -> std::optional<std::string> {
        auto it = terminal.find(std::string(tag));
        return it == terminal.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_EQ(car->get(Car::comm), "13800000000,13900000000");
    EXPECT_EQ(car->get(Car::tName), "Bike");
    EXPECT_EQ(car->get(Car::monthMS), std::nullopt);
}

// Fields can be set in any order, overwritten with longer text, or cleared with nullopt. An empty
// string is a present value, distinct from a missing one.
TEST(CarTest, FieldsSetInAnyOrderReadBackAndClear) {
    Car car;
    car.set(Car::usertname, "last");
    car.set(Car::t_id, "first");
    car.set(Car::sn, "");
    car.set(Car::carstate, "设备已过期");
    car.set(Car::t_id, "a much longer first field than before");
    car.set(Car::usertname, std::nullopt);
    EXPECT_EQ(car.get(Car::t_id), "a much longer first field than before");
    EXPECT_EQ(car.get(Car::sn), "");
    EXPECT_EQ(car.get(Car::carstate), "设备已过期");
    EXPECT_EQ(car.get(Car::usertname), std::nullopt);
    EXPECT_EQ(car.get(Car::tName), std::nullopt);
    // An empty value does not equal "0", and a missing value does not equal an empty string.
    EXPECT_TRUE(car.get(Car::sn) != "0");
    EXPECT_FALSE(car.get(Car::tName) == "");
}

TEST(CarTest, RecordHoldsOnlyItsSetFields) {
    GpsEnvelope envelope = GpsEnvelope::parse(
        "<GPS><result>1</result><item><spe>0</spe><dir>90</dir><mil>12.5</mil><gpstime>2016/05/12 18:00:00</gpstime>"
        "<lon>116.397128</lon><lat>39.916527</lat><nowtime>2016/05/12 18:00:05</nowtime><type>1</type>"
        "<address>北京市东城区</address></item></GPS>");
    auto point = Car::carWithItem(envelope.items()[0], Car::Answer::history);
    // Nine short texts and their offsets, far below 59 strings.
    EXPECT_LT(point->heapBytes(), 160u);
    // The record object itself stays within 48 bytes, and a default record allocates nothing on
    // the heap.
    EXPECT_LE(sizeof(Car), 48u);
    EXPECT_EQ(point->get(Car::address), "北京市东城区");
    EXPECT_EQ(Car().heapBytes(), 0u);
}

// Only direct children of the item fill fields. A spe inside another element or inside lon is
// ignored, and the first direct lon wins over later ones, so longitude reads 116.5 in both
// answers.
TEST(CarTest, TagsNestedInOtherElementsFillNothing) {
    for (const char* answer : {
             "<GPS><result>1</result><item><x><lon>1</lon><spe>9</spe></x><lon>116.5</lon><lon>2</lon></item></GPS>",
             "<GPS><result>1</result><item><lon>116.5<spe/></lon><x><spe>9</spe></x></item></GPS>",
         }) {
        SCOPED_TRACE(answer);
        GpsEnvelope envelope = GpsEnvelope::parse(answer);
        ASSERT_EQ(envelope.items().size(), 1u);
        auto point = Car::carWithItem(envelope.items()[0], Car::Answer::history);
        EXPECT_EQ(point->get(Car::spe), std::nullopt);
        EXPECT_DOUBLE_EQ(point->number(Car::longitude), 116.5);
    }
}

// number reads the leading numeric part of the text, so "12.5km" gives 12.5, while text with no
// leading number, or a missing field, gives 0. These numbers must survive setting, clearing and
// replacing other fields.
TEST(CarTest, PositionsAndMileageKeepTheirNumbersThroughChanges) {
    GpsEnvelope envelope = GpsEnvelope::parse(
        "<GPS><result>1</result><item><spe>36</spe><mil>12.5km</mil><lon>116.397128</lon><lat>x</lat>"
        "<address>北京市</address></item></GPS>");
    auto point = Car::carWithItem(envelope.items()[0], Car::Answer::history);
    EXPECT_DOUBLE_EQ(point->number(Car::longitude), 116.397128);
    EXPECT_EQ(point->number(Car::latitude), 0);
    EXPECT_DOUBLE_EQ(point->number(Car::mil), 12.5);
    EXPECT_EQ(point->number(Car::spe), 36);
    EXPECT_EQ(point->number(Car::offset_lat), 0);

    point->set(Car::latitude, "39.916527");
    point->set(Car::offset_lat, "-0.0061");
    point->set(Car::mil, std::nullopt);
    EXPECT_DOUBLE_EQ(point->number(Car::latitude), 39.916527);
    EXPECT_DOUBLE_EQ(point->number(Car::offset_lat), -0.0061);
    EXPECT_EQ(point->number(Car::mil), 0);
    EXPECT_DOUBLE_EQ(point->number(Car::longitude), 116.397128);
    EXPECT_EQ(point->get(Car::latitude), "39.916527");

    // Texts past what two-byte offsets can reach.
    const std::string longAddress(70000, 'a');
    // At 70000 bytes this text is past 65535, so storing it must widen the offsets without
    // disturbing other fields. Setting a short text back must leave them readable too.
    point->set(Car::address, longAddress);
    EXPECT_EQ(point->get(Car::address), longAddress);
    EXPECT_EQ(point->get(Car::mil), std::nullopt);
    EXPECT_EQ(point->get(Car::spe), "36");
    EXPECT_DOUBLE_EQ(point->number(Car::latitude), 39.916527);
    point->set(Car::address, "北京市");
    EXPECT_EQ(point->get(Car::address), "北京市");
    EXPECT_DOUBLE_EQ(point->number(Car::longitude), 116.397128);
}

// Copy construction and assignment must give independent records. Later changes to the original do
// not reach them, and assignment drops the target's own earlier sn field.
TEST(CarTest, CopiesKeepEveryTextAtEachOffsetWidth) {
    // Texts within one, two and four bytes of offsets.
    for (std::size_t length : {std::size_t{10}, std::size_t{300}, std::size_t{70000}}) {
        SCOPED_TRACE(length);
        Car original;
        original.set(Car::spe, "36");
        original.set(Car::latitude, "39.916527");
        original.set(Car::address, std::string(length, 'a'));
        original.set(Car::type, "");
        Car assigned;
        assigned.set(Car::sn, "1");
        assigned = original;
        const Car copy(original);
        original.set(Car::address, "b");
        original.set(Car::latitude, "1");
        for (const Car* car : {&copy, static_cast<const Car*>(&assigned)}) {
            EXPECT_EQ(car->get(Car::address), std::string(length, 'a'));
            EXPECT_EQ(car->get(Car::spe), "36");
            EXPECT_EQ(car->get(Car::type), "");
            EXPECT_EQ(car->get(Car::sn), std::nullopt);
            EXPECT_EQ(car->number(Car::latitude), 39.916527);
            // Both copies must use the same number of heap bytes as each other.
            EXPECT_EQ(car->heapBytes(), copy.heapBytes());
        }
    }
    // Copying an empty record also allocates nothing.
    EXPECT_EQ(Car(Car()).heapBytes(), 0u);
}

// leadingNumber must equal strtod exactly, including long mantissas and 9007199254740993. That
// value is 2^53+1, which no double holds, so its rounding must also match.
TEST(CarTest, ShortDecimalsReadAsTheGeneralParserReadsThem) {
    for (const char* text : {"22.500050", "113.949950", "0.1", "39.916527", "-0.0061", "5.", "007.50",
                             "123456789012345", "1234567890.12345", "0.000000000000001", "9007199254740993"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextNumber::leadingNumber(text), std::strtod(text, nullptr));
    }
}

// leadingNumber reads the longest numeric prefix after leading spaces, so "12abc" gives 12 and
// "2e" gives 2. leadingInteger reads only the integer digits, so "1e3" gives 1 and ".5" gives 0,
// and it saturates at the largest long long. Missing, empty and non-numeric text give 0.
TEST(CarTest, NumbersReadByTheirLeadingDigits) {
    struct NumberCase {
        std::optional<std::string_view> text;
        double number;
        long long integer;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    // In "100e-400" the double underflows to 0 while the integer keeps 100. In "1e-999" the
    // integer is 1.
    const NumberCase cases[] = {
        {std::nullopt, 0, 0}, {"", 0, 0},      {"abc", 0, 0},         {"12abc", 12, 12},
        {" 7", 7, 7},         {"-3.5", -3.5, -3}, {"+2", 2, 2},       {".5", 0.5, 0},
        {"1e3", 1000, 1},     {"2e", 2, 2},    {"39.915,x", 39.915, 39}, {"-", 0, 0},
        {"99999999999999999999", 1e20, 9223372036854775807LL},       {"1e-999", 0, 1},
        // Beyond a double: the first significant digit's place, not the text's shape, decides.
        {"0.1e400", inf, 0},  {"-0.1e400", -inf, 0}, {"00.5e999", inf, 0}, {"100e-400", 0, 100},
        {"0.001e-400", 0, 0}, {"1e99999999999999999999", inf, 1}, {"0.0e999", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? std::string(*c.text) : "no value");
        EXPECT_DOUBLE_EQ(TextNumber::leadingNumber(c.text), c.number);
        EXPECT_EQ(TextNumber::leadingInteger(c.text), c.integer);
    }
    // integer reads the field's leading integer, so "35" gives 35, which has bit 0x20 set. An
    // unset field such as spe reads as 0.
    Car car;
    car.set(Car::stat, "35");
    EXPECT_EQ(car.integer(Car::stat) & 0x20, 0x20);
    EXPECT_EQ(car.number(Car::spe), 0);
}

}  // namespace
}  // namespace tracker
