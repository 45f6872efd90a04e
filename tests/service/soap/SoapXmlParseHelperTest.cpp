/*
 * Tests SoapXmlParseHelper::SoapMessageResultXml, which reads a SOAP answer for a named method
 * into a SoapResult variant: a car list, a single car, a user, a geofence, a sub-account list, a
 * text, or std::monostate when nothing fits. Helpers build envelopes, dense tag sets and byte
 * views, and `as` pulls out the alternative a case expects. The cases cover which tags each method
 * maps, which record wins, byte-order marks, where the search down first children stops, and how
 * the text and byte overloads differ on non-XML input. The last test covers the generic
 * conversions of nodes to maps and records.
 */
#include "service/soap/SoapXmlParseHelper.h"

#include <gtest/gtest.h>

namespace tracker {
namespace {

// Wraps a body in an envelope that has no header element, so soap:Body is the envelope's first
// child.
std::string envelope(const std::string& body) {
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>)" +
           body + "</soap:Body></soap:Envelope>";
}

// The usual answer: response element (in the service namespace) > result element > content.
std::string answer(const std::string& method, const std::string& content) {
    // For example, answer("upWL", "") gives an upWLResponse holding an empty upWLResult element.
    return envelope("<" + method + R"(Response xmlns="http://tempuri.org/"><)" + method + "Result>" + content + "</" +
                    method + "Result></" + method + "Response>");
}

// The UTF-8 byte-order mark, which many web stacks put first.
const std::string kMark = "\xEF\xBB\xBF";

// Cuts everything up to and including the first "?>", leaving the root element first; this relies
// on the declaration being present.
std::string withoutDeclaration(const std::string& answer) { return answer.substr(answer.find("?>") + 2); }

std::string terminal(const std::string& children) { return "<Terminal>" + children + "</Terminal>"; }

// Each tag gets the text "v-" followed by its own name, so a filled field shows which tag filled
// it; {"sn"} gives "<sn>v-sn</sn>".
std::string allTags(std::initializer_list<std::string> tags) {
    std::string out;
    for (const auto& tag : tags) out += "<" + tag + ">v-" + tag + "</" + tag + ">";
    return out;
}

// Views the string's storage as bytes without copying, so the span is valid only while that string
// lives.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Counts the fields for which has() is true, checking every index below Car::fieldCount.
int fieldsSet(const Car& car) {
    int count = 0;
    for (int f = 0; f < Car::fieldCount; ++f) count += car.has(static_cast<Car::Field>(f)) ? 1 : 0;
    return count;
}

// On a wrong alternative the expectation fails, and a reference to a default-constructed static is
// returned so the caller can go on without an invalid std::get.
template <class T>
const T& as(const SoapResult& result) {
    EXPECT_TRUE(std::holds_alternative<T>(result)) << "result holds alternative " << result.index();
    static const T empty{};
    return std::holds_alternative<T>(result) ? std::get<T>(result) : empty;
}

TEST(SoapXmlParseHelper, TerminalListsReadTheirOwnTagSets) {
    const std::string every = allTags(
        {"t_id", "vip_id", "car_id", "tName", "parent", "sn", "sim", "simpwd", "chepai", "carImg", "addtime", "carstate",
         "endtime", "address", "spe", "dir", "gpstime", "stoptime", "model", "gpssig", "gsmsig", "ctrl", "stat", "mino",
         "maxo", "comm", "ranges", "lon", "lat", "totalCount", "blat", "blat1", "blng", "blng1", "nowtime", "jzsta",
         "versions", "feedback", "mil", "type"});
    // The first terminal carries all forty tags and the second carries only tName, so the field
    // count of the first shows how many of the tags each method maps.
    const std::string list = "<TerminalList>" + terminal(every) + terminal("<tName>second</tName>") + "</TerminalList>";

    struct Case {
        std::string method;
        int fields;
    };
    // Each method maps a different subset of the same tags: 33, 28 and 12 fields of the full
    // record.
    for (const Case& c : {Case{"getTerminalB", 33}, Case{"getSnOrTname", 28}, Case{"getHistoryB", 12}}) {
        const auto cars = as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(answer(c.method, list), c.method));
        ASSERT_EQ(cars.size(), 2u) << c.method;
        EXPECT_EQ(fieldsSet(*cars[0]), c.fields) << c.method;
        // The two entries must be distinct objects, not one shared record.
        EXPECT_NE(cars[0], cars[1]);
    }
    const auto listed = as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(answer("getTerminalB", list), "getTerminalB"));
    // For the terminal list, "address" fills Car::addr and "versions" fills Car::version, while
    // simpwd and carstate are not read at all.
    EXPECT_EQ(listed[0]->get(Car::addr), "v-address");
    EXPECT_EQ(listed[0]->get(Car::version), "v-versions");
    EXPECT_FALSE(listed[0]->has(Car::simpwd));
    EXPECT_FALSE(listed[0]->has(Car::carstate));
    EXPECT_EQ(listed[1]->get(Car::tName), "second");

    const auto search = as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(answer("getSnOrTname", list), "getSnOrTname"));
    // The search reader does not map sim, and in this reader the history list leaves Car::address
    // unset while still reading mil.
    EXPECT_FALSE(search[0]->has(Car::sim));
    const auto history = as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(answer("getHistoryB", list), "getHistoryB"));
    EXPECT_EQ(history[0]->get(Car::mil), "v-mil");
    EXPECT_FALSE(history[0]->has(Car::address));
}

// Only the last Terminal fills the car. simpwd from the first record does not carry over, an empty
// tName is kept as an empty string, and versions is not among the single-terminal tags.
TEST(SoapXmlParseHelper, SingleTerminalKeepsTheLastRecord) {
    const std::string list = "<TerminalList>" + terminal("<sn>1</sn><simpwd>p</simpwd><versions>9</versions>") +
                             terminal("<sn>2</sn><tName></tName>") + "</TerminalList>";
    const auto car = as<std::shared_ptr<Car>>(
        SoapXmlParseHelper::SoapMessageResultXml(answer("getTerminalBySnB", list), "getTerminalBySnB"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->get(Car::sn), "2");
    EXPECT_EQ(car->get(Car::tName), "");
    EXPECT_EQ(car->get(Car::simpwd), std::nullopt) << "only the first record carried it";
    EXPECT_FALSE(car->has(Car::version)) << "not among the single tags";
}

TEST(SoapXmlParseHelper, ResultTextsAndRecords) {
    const std::string login = "<Login><Result>1</Result><UserID>7</UserID><UserDomain>d</UserDomain><Rid>3</Rid>"
                              "<Permision>9</Permision></Login>";
    // The login reader fills result, userID, userDomain and rid from the Login record, but leaves
    // Permision unset.
    const auto user = as<std::shared_ptr<User>>(SoapXmlParseHelper::SoapMessageResultXml(answer("UserLogin", login), "UserLogin"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->result, "1");
    EXPECT_EQ(user->userID, "7");
    EXPECT_EQ(user->userDomain, "d");
    EXPECT_EQ(user->rid, "3");
    EXPECT_EQ(user->Permision, std::nullopt);

    // Each case gives the method, the full answer and the expected text, or nullopt where the
    // reader must give std::monostate.
    struct Case {
        std::string method, answerText;
        std::optional<std::string> text;
    };
    // addter takes the Result of the last Terminal and accepts a leading byte-order mark with or
    // without a declaration, but not a Result under another element. AddUser likewise takes the
    // last Login's Result, and AddUserDL reads only a response named for itself. upInfo finds its
    // result after a sibling and under any namespace. An empty result element gives an empty
    // string, a missing one gives monostate, and UpOrAddnew matches only its exact result name.
    const Case cases[] = {
        {"addter", answer("addter", terminal("<Result>1</Result>") + terminal("<Result>2</Result>")), "2"},
        {"addter", kMark + answer("addter", terminal("<Result>2</Result>")), "2"},
        {"addter", kMark + withoutDeclaration(answer("addter", terminal("<Result>2</Result>"))), "2"},
        {"addter", answer("addter", "<Other><Result>1</Result></Other>"), std::nullopt},
        {"AddUser", answer("AddUser", "<Login><Result>0</Result></Login><Login><Result>3</Result></Login>"), "3"},
        {"AddUserDL", answer("AddUserDL", "<Login><Result>5</Result></Login>"), "5"},
        {"AddUserDL", answer("AddUser", "<Login><Result>5</Result></Login>"), std::nullopt},
        {"upTerChange", answer("upTerChange", "1"), "1"},
        {"upInfo", envelope(R"(<upInfoResponse xmlns="ns"><x/><upInfoResult>ok</upInfoResult></upInfoResponse>)"), "ok"},
        {"upWL", answer("upWL", ""), ""},
        {"sendCommand", envelope("<sendCommandResponse/>"), std::nullopt},
        {"UpOrAddnew", answer("UpOrAddnew", "1"), "1"},
        {"UpOrAddnew", envelope("<UpOrAddnewResponse><UpOrAddResult>1</UpOrAddResult></UpOrAddnewResponse>"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = SoapXmlParseHelper::SoapMessageResultXml(c.answerText, c.method);
        if (c.text) {
            EXPECT_EQ(as<std::string>(result), *c.text) << c.method << ": " << c.answerText;
        } else {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(result)) << c.method << ": " << c.answerText;
        }
    }
}

TEST(SoapXmlParseHelper, GeofenceAndSubAccounts) {
    // A geofence Terminal holding only the text "0" reads as the text "0", not as a record.
    const auto zero = SoapXmlParseHelper::SoapMessageResultXml(
        envelope("<selWLResponse><TerminalWL><Terminal>0</Terminal></TerminalWL></selWLResponse>"), "selWL");
    EXPECT_EQ(as<std::string>(zero), "0");

    // typ fills type, and lat leaves latitude unset, so the two are separate fields.
    const auto fence = as<std::shared_ptr<WeiLan>>(SoapXmlParseHelper::SoapMessageResultXml(
        envelope("<selWLResponse><TerminalWL>" + terminal("<rad>300</rad><typ>1</typ><lat>22.5</lat>") +
                 "</TerminalWL></selWLResponse>"),
        "selWL"));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->rad, "300");
    EXPECT_EQ(fence->type, "1");
    EXPECT_EQ(fence->lat, "22.5");
    EXPECT_EQ(fence->latitude, std::nullopt);

    // vname fills accoutName and vid fills vipID; a vip without vname leaves accoutName unset.
    const auto vips = as<MoveDeviceList>(SoapXmlParseHelper::SoapMessageResultXml(
        answer("selChildVip", "<viplist><vip><vname>子账号</vname><vid>12</vid></vip><vip><vid>13</vid></vip></viplist>"),
        "selChildVip"));
    ASSERT_EQ(vips.size(), 2u);
    EXPECT_EQ(vips[0]->accoutName, "子账号");
    EXPECT_EQ(vips[1]->accoutName, std::nullopt);
    EXPECT_EQ(vips[1]->vipID, "13");
}

// On non-XML input, the text overload gives monostate for every listed method. The byte overload
// instead gives empty records: a non-null User and WeiLan, empty lists and a Car with no fields.
// Only addter still gives monostate.
TEST(SoapXmlParseHelper, TextVersusBytesForNoXml) {
    const std::string junk = "<html><body>Server Error";
    for (const char* method : {"UserLogin", "getTerminalB", "getTerminalBySnB", "getHistoryB", "getSnOrTname", "addter",
                               "upInfo", "UpOrAddnew", "selWL", "AddUser", "selChildVip"}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(SoapXmlParseHelper::SoapMessageResultXml(junk, method))) << method;
    }
    EXPECT_NE(as<std::shared_ptr<User>>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "UserLogin")), nullptr);
    EXPECT_TRUE(as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "getTerminalB")).empty());
    EXPECT_EQ(fieldsSet(*as<std::shared_ptr<Car>>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "getTerminalBySnB"))), 0);
    EXPECT_NE(as<std::shared_ptr<WeiLan>>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "selWL")), nullptr);
    EXPECT_TRUE(as<MoveDeviceList>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "selChildVip")).empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SoapXmlParseHelper::SoapMessageResultXml(bytesOf(junk), "addter")));
}

// The answer is searched by following first children, so anything that takes the first place on
// the chain hides the list.
TEST(SoapXmlParseHelper, SearchFollowsFirstChildrenOnly) {
    const std::string list = "<TerminalList>" + terminal("<sn>1</sn>") + "</TerminalList>";
    // A header before the body takes the first place, so the list is off the chain.
    const std::string withHeader = R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Header/><soap:Body><getTerminalBResponse><getTerminalBResult>)" +
                                   list + "</getTerminalBResult></getTerminalBResponse></soap:Body></soap:Envelope>";
    struct Case {
        std::string answer;
        std::size_t cars;
    };
    const Case cases[] = {
        {withHeader, 0},
        // Indentation does not count as a child, even where the answer keeps it.
        {"<a>\n  <b>\n    " + list + "\n  </b>\n</a>", 1},
        {"<a xml:space=\"preserve\">\n  <b>\n    " + list + "\n  </b>\n</a>", 1},
        // A comment or a text standing first ends the search.
        {"<a><b><!-- note -->" + list + "</b></a>", 0},
        {"<a><b>note" + list + "</b></a>", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(as<CarList>(SoapXmlParseHelper::SoapMessageResultXml(c.answer, "getTerminalB")).size(), c.cars)
            << c.answer;
    }
    // Known only to the first reader, or unknown.
    for (const char* method : {"selTer", "selWLnew", "WorkMode", "AppPay", "gettERMINALb", ""}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(SoapXmlParseHelper::SoapMessageResultXml(answer(method, list), method)))
            << method;
    }
}

TEST(SoapXmlParseHelper, GeneralNodeOperations) {
    // The root holds a, b and a second a; b holds two c elements and an empty d.
    const std::string doc = R"(<root><a>1</a><b><c>2</c><c>3</c><d/></b><a>4</a></root>)";
    // XmlToArray gives one map for each child of the root, in document order, keyed by that
    // child's name. An element with child elements holds a nested list, and a leaf holds its text.
    const auto array = SoapXmlParseHelper::XmlToArray(doc);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(std::get<std::string>(array[0].at("a").value), "1");
    const auto& nested = std::get<SoapNodeList>(array[1].at("b").value);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(std::get<std::string>(nested[0].at("c").value), "3") << "the last of one name wins";
    // An empty element reads as an empty string, not as a missing value.
    EXPECT_EQ(std::get<std::string>(nested[0].at("d").value), "");
    EXPECT_TRUE(SoapXmlParseHelper::XmlToArray("no xml").empty());

    // rootNodeToArray keeps the inner text for each name, and a later duplicate wins: "a" is "4",
    // not "1", and "b" joins the texts of its two c children into "23".
    EXPECT_EQ(SoapXmlParseHelper::rootNodeToArray(doc), (ChildMap{{"a", "4"}, {"b", "23"}}));
    EXPECT_TRUE(SoapXmlParseHelper::rootNodeToArray("").empty());

    // The service namespace on the answer element does not hide the searched elements.
    const std::string vips = answer("selChildVip", "<viplist><vip><vname>x</vname><vid>1</vid><other>o</other></vip>"
                                                   "<vip><vid>2</vid></vip></viplist>");
    // Each vip gives a map of all its children under their own tag names, with no renaming.
    EXPECT_EQ(SoapXmlParseHelper::SearchNodeToArray(vips, "vip"),
              (std::vector<ChildMap>{{{"vname", "x"}, {"vid", "1"}, {"other", "o"}}, {{"vid", "2"}}}));
    // Records are filled by field name: "vid" is no field of the record, "vipID" is.
    const auto records = SoapXmlParseHelper::SearchNodeToObject<MoveDevice>(
        vips, "vip");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->vipID, std::nullopt);
    // The vip nested inside x is found as well, so the search reaches descendants at any depth,
    // not only children of the root.
    const auto named = SoapXmlParseHelper::SearchNodeToObject<MoveDevice>(
        "<r><vip><vipID>1</vipID><accoutName>a</accoutName></vip><x><vip><vipID>2</vipID></vip></x></r>", "vip");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0]->vipID, "1");
    EXPECT_EQ(named[0]->accoutName, "a");
    EXPECT_EQ(named[1]->vipID, "2");
    EXPECT_TRUE(SoapXmlParseHelper::SearchNodeToObject<MoveDevice>(vips, "nothing").empty());

    // Children that match no field are skipped, so only sn is set; text that does not parse gives
    // nullptr.
    const auto car = SoapXmlParseHelper::rootNodeToObject<Car>("<Terminal><sn>123</sn><unknown>u</unknown></Terminal>");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->get(Car::sn), "123");
    EXPECT_EQ(fieldsSet(*car), 1);
    EXPECT_EQ(SoapXmlParseHelper::rootNodeToObject<Car>("junk"), nullptr);
}

}  // namespace
}  // namespace tracker
