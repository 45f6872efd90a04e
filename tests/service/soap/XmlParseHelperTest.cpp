/*
 * Tests XmlParseHelper::soapMessageResultXml, which reads a parsed SOAP answer for a named method
 * into a SoapResult. A visitor renders each result as one line of its set fields, so a table of
 * cases can compare plain strings. Each row is replayed for several method names by rewriting the
 * method name inside the body. Further tests check that indentation kept by xml:space is skipped,
 * that setDataSource replaces what is read, and that entities and CDATA read back as plain text.
 */
#include "service/soap/XmlParseHelper.h"

#include <gtest/gtest.h>

namespace tracker {
namespace {

// A filtered SOAP answer: the method's response element in no namespace, inside the envelope.
std::string answer(const std::string& method, const std::string& responseContent) {
    // The response element sits directly under soap:Body and carries no xmlns attribute.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><" +
           method + "Response>" + responseContent + "</" + method + "Response></soap:Body></soap:Envelope>";
}

// Wraps the content in the method's Result element inside its response; for example,
// result("upWL", "") gives "<upWLResponse><upWLResult></upWLResult></upWLResponse>" in the
// envelope.
std::string result(const std::string& method, const std::string& content) {
    return answer(method, "<" + method + "Result>" + content + "</" + method + "Result>");
}

// The UTF-8 byte-order mark, which many web stacks put first.
const std::string kMark = "\xEF\xBB\xBF";

std::string withoutDeclaration(const std::string& answer) { return answer.substr(answer.find("?>") + 2); }

// Appends "name=value" only for set values, with a comma unless it comes right after the opening
// brace. It relies on out already holding at least "{". For example, appending sn "1" to "{" gives
// "{sn=1", and then tName "A" gives "{sn=1,tName=A".
void field(std::string& out, std::string_view name, const std::optional<std::string>& value) {
    if (!value) return;
    if (out.back() != '{') out += ',';
    out += std::string(name) + "=" + *value;
}

std::string render(const Car& car) {
    std::string out = "{";
    // Fields are rendered in the enum's index order, not in XML order, which is why expected
    // strings list tName before sn.
    for (int f = 0; f < Car::fieldCount; ++f) field(out, Car::fieldName(Car::Field(f)), car.get(Car::Field(f)));
    return out + "}";
}

// The result as one comparable line, listing only the fields that hold a value.
std::string render(const SoapResult& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(const std::string& text) const { return "text:" + text; }
        std::string operator()(const CarList& cars) const {
            std::string out = "cars[";
            for (const auto& car : cars) out += render(*car);
            return out + "]";
        }
        std::string operator()(const std::shared_ptr<Car>& car) const { return "car" + render(*car); }
        // Only these nine WeiLan fields are rendered, so other fields of a geofence record cannot
        // show up in expected strings.
        std::string operator()(const std::shared_ptr<WeiLan>& w) const {
            std::string out = "weilan{";
            field(out, "lon", w->lon), field(out, "lat", w->lat), field(out, "blng", w->blng);
            field(out, "rad", w->rad), field(out, "aco", w->aco), field(out, "tname", w->tname);
            field(out, "t_id", w->t_id), field(out, "type", w->type), field(out, "longitude", w->longitude);
            return out + "}";
        }
        std::string operator()(const MoveDeviceList& devices) const {
            std::string out = "moves[";
            for (const auto& d : devices) {
                std::string one = "{";
                field(one, "accoutName", d->accoutName), field(one, "vipID", d->vipID);
                out += one + "}";
            }
            return out + "]";
        }
        std::string operator()(const std::shared_ptr<User>& u) const {
            std::string out = "user{";
            field(out, "result", u->result), field(out, "userID", u->userID);
            field(out, "userDomain", u->userDomain), field(out, "rid", u->rid), field(out, "Permision", u->Permision);
            return out + "}";
        }
    };
    return std::visit(Visitor{}, value);
}

// name labels the row in failure traces, and expected is the rendered result that each method of
// the row must produce.
struct ParseCase {
    const char* name;
    std::vector<std::string> methods;  // each reads the same answer, written for the first
    std::string body;
    std::string expected;
};

// The rows check: address fills addr for lists and simpwd is dropped. An empty list and a list
// that is not the first child both give no cars. A missing Result element gives none. A single car
// comes from the last record. History maps blat to offset_lat and skips tName. A geofence takes
// its last record and maps typ to type. Sub-accounts skip other elements, and non-XML gives an
// empty sub-account list. Login must come first.
TEST(XmlParseHelperTest, ReadsEachMethodIntoItsRecords) {
    const std::string twoTerminals =
        "<TerminalList><Terminal><sn>1</sn><tName>A</tName><simpwd>p</simpwd><address>road</address></Terminal>"
        "<Terminal><sn>2</sn><tName></tName></Terminal></TerminalList>";
    // Result texts join nested text ("ok 1") but need the result element where each method looks
    // for it: as the first child of the response for the upTerChange group, or anywhere below the
    // response for the wlxmsend group. Method names are matched case-sensitively, and unknown
    // names or non-XML give none.
    const std::vector<ParseCase> cases = {
        {"list, list-only tags, address to addr", {"getTerminalB", "selTer"}, result("getTerminalB", twoTerminals),
         "cars[{tName=A,sn=1,addr=road}{tName=,sn=2}]"},
        {"list after a byte-order mark", {"getTerminalB", "selTer"}, kMark + result("getTerminalB", twoTerminals),
         "cars[{tName=A,sn=1,addr=road}{tName=,sn=2}]"},
        {"list after a byte-order mark, no declaration", {"getTerminalB", "selTer"},
         kMark + withoutDeclaration(result("getTerminalB", twoTerminals)), "cars[{tName=A,sn=1,addr=road}{tName=,sn=2}]"},
        {"list without terminals", {"selTer"}, result("selTer", "<TerminalList></TerminalList>"), "cars[]"},
        {"list not first child", {"selTer"}, result("selTer", "<count>2</count>" + twoTerminals), "cars[]"},
        {"list without result element", {"getTerminalB"}, answer("getTerminalB", twoTerminals), "none"},
        {"single: the last record wins",
         {"getTerminalBySnB"},
         result("getTerminalBySnB",
                "<TerminalList><Terminal><sn>1</sn><simpwd>p</simpwd><monthMS>2024/1/1</monthMS></Terminal>"
                "<Terminal><sn>2</sn><simmsg>-1</simmsg><car_id>c</car_id></Terminal></TerminalList>"),
         "car{sn=2,simmsg=-1,car_id=c}"},
        {"single without records", {"getTerminalBySnB"}, result("getTerminalBySnB", ""), "car{}"},
        {"history tags, address to address",
         {"getHistoryB"},
         result("getHistoryB",
                "<TerminalList><Terminal><spe>5</spe><mil>9</mil><type>1</type><address>road</address>"
                "<tName>A</tName><blat>0.1</blat></Terminal></TerminalList>"),
         "cars[{spe=5,mil=9,offset_lat=0.1,type=1,address=road}]"},
        {"geofence: the last record wins, typ to type",
         {"selWLnew"},
         result("selWLnew",
                "<TerminalList><Terminal><lon>1</lon><rad>300</rad></Terminal>"
                "<Terminal><lat>2</lat><aco>1</aco><typ>0</typ><tname>A</tname><oldlon>9</oldlon></Terminal>"
                "</TerminalList>"),
         "weilan{lat=2,aco=1,tname=A,type=0}"},
        {"sub-accounts",
         {"selChildVip"},
         result("selChildVip",
                "<viplist><vip><vname>one</vname><vid>7</vid></vip><other/><vip><vid>8</vid></vip></viplist>"),
         "moves[{accoutName=one,vipID=7}{vipID=8}]"},
        {"sub-accounts of no XML", {"selChildVip"}, "Service Unavailable", "moves[]"},
        {"login",
         {"UserLogin"},
         result("UserLogin",
                "<Login><Result>1</Result><UserID>42</UserID><UserDomain>d</UserDomain><Rid>3</Rid>"
                "<Permision>7</Permision></Login>"),
         "user{result=1,userID=42,userDomain=d,rid=3,Permision=7}"},
        {"login not first", {"UserLogin"}, result("UserLogin", "<Other/><Login><Result>1</Result></Login>"), "user{}"},
        {"login without result element", {"UserLogin"}, answer("UserLogin", "<Login/>"), "none"},
        {"add device", {"addter"}, result("addter", "<Terminal><Result>3</Result></Terminal>"), "text:3"},
        {"add device without result tag", {"addter"}, result("addter", "<Terminal><Code>3</Code></Terminal>"),
         "none"},
        {"add user", {"AddUser", "AddUserDL"}, result("AddUser", "<Login><Result>2</Result></Login>"), "text:2"},
        {"add user, terminal instead of login", {"AddUser"}, result("AddUser", "<Terminal><Result>2</Result></Terminal>"),
         "none"},
        {"first child of the response",
         {"upTerChange", "WorkMode", "CarNum", "LisMode", "UpStat", "upInfo"},
         answer("upTerChange", "<upTerChangeResult>ok <b>1</b></upTerChangeResult>"),
         "text:ok 1"},
        {"first child of the response, not first", {"upTerChange"},
         answer("upTerChange", "<x/><upTerChangeResult>ok</upTerChangeResult>"), "none"},
        {"first child of the response, only nested", {"upTerChange"},
         answer("upTerChange", "<x><upTerChangeResult>ok</upTerChangeResult></x>"), "none"},
        {"descent from the response",
         {"wlxmsend", "UpOrAddnew", "AppPay", "AppWLprice", "upWL", "addinfophone", "sendCommand", "selfb"},
         answer("wlxmsend", "<a><b><wlxmsendResult>1</wlxmsendResult></b></a>"),
         "text:1"},
        {"descent from the response, empty result", {"wlxmsend"}, result("wlxmsend", ""), "text:"},
        {"descent from the response, not found", {"wlxmsend"}, answer("wlxmsend", "<a/><wlxmsendResult>1</wlxmsendResult>"),
         "none"},
        {"methods the parser does not know",
         {"AppIsroad_all", "upChange", "selter", "GetTerminalB", "getTerminalb", ""},
         result("AppIsroad_all", "1"),
         "none"},
        {"no XML", {"getTerminalB", "getTerminalBySnB", "UserLogin", "addter", "upTerChange", "wlxmsend"},
         "<html><body>oops", "none"},
    };
    for (const auto& c : cases) {
        for (std::string method : c.methods) {
            SCOPED_TRACE(std::string(c.name) + " / " + method);
            std::string body = c.body;
            // Each method of a row reads the answer written for its own name.
            for (auto at = body.find(c.methods.front()); !method.empty() && at != std::string::npos;
                 at = body.find(c.methods.front(), at + method.size())) {
                body.replace(at, c.methods.front().size(), method);
            }
            // A fresh parser for each method keeps the rows independent of each other.
            XmlParseHelper parser(body);
            EXPECT_EQ(render(parser.soapMessageResultXml(method)), c.expected);
        }
    }
}

TEST(XmlParseHelperTest, AnIndentedAnswerReadsLikeACompactOne) {
    // xml:space keeps the indentation in the document, so the reading itself must pass it by.
    const std::string indented =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xml:space=\"preserve\">\n"
        "  <soap:Body>\n"
        "    <selTerResponse>\n"
        "      <selTerResult>\n"
        "        <TerminalList>\n"
        "          <Terminal>\n"
        "            <sn>1</sn>\n"
        "            <tName> A </tName>\n"
        "          </Terminal>\n"
        "        </TerminalList>\n"
        "      </selTerResult>\n"
        "    </selTerResponse>\n"
        "    <upTerChangeResponse>\n"
        "      <upTerChangeResult>ok</upTerChangeResult>\n"
        "    </upTerChangeResponse>\n"
        "  </soap:Body>\n"
        "</soap:Envelope>\n";
    XmlParseHelper parser(indented);
    // The spaces around "A" are element content, not indentation, so they stay. The upTerChange
    // response that follows selTer in the same body is still found.
    EXPECT_EQ(render(parser.soapMessageResultXml("selTer")), "cars[{tName= A ,sn=1}]");
    EXPECT_EQ(render(parser.soapMessageResultXml("upTerChange")), "text:ok");
}

TEST(XmlParseHelperTest, ReplacingTheDocumentChangesWhatIsRead) {
    XmlParseHelper parser(result("addter", "<Terminal><Result>1</Result></Terminal>"));
    EXPECT_EQ(render(parser.soapMessageResultXml("addter")), "text:1");
    EXPECT_EQ(render(parser.soapMessageResultXml("addter")), "text:1");  // reading changes nothing
    parser.setDataSource(result("addter", "<Terminal><Result>2</Result></Terminal>"));
    EXPECT_EQ(render(parser.soapMessageResultXml("addter")), "text:2");
    // An empty source gives no document, and reading then gives none.
    parser.setDataSource("");
    EXPECT_EQ(parser.document(), nullptr);
    EXPECT_EQ(render(parser.soapMessageResultXml("addter")), "none");
}

TEST(XmlParseHelperTest, EntitiesAndCdataReadAsText) {
    // The entity and the CDATA section join the surrounding text into one string.
    XmlParseHelper parser(answer("wlxmsend", "<wlxmsendResult>a &amp; b <![CDATA[<c>]]></wlxmsendResult>"));
    EXPECT_EQ(render(parser.soapMessageResultXml("wlxmsend")), "text:a & b <c>");
}

}  // namespace
}  // namespace tracker
