/*
 * Turns SOAP answer XML into records and maps. resultFor picks a reader by exact method name; each
 * reader walks down first children with XmlNode::descend to its container element, then collects
 * that container's direct children by qualified name and fills Car, User, geofence or sub-account
 * values from them. The tag lists are built once per process from Car::tagMap and shared by every
 * later call. The public map helpers read a parsed document directly instead, either the root's
 * children or every element of one name. An unknown method gives std::monostate.
 */
#include "service/soap/SoapXmlParseHelper.h"

#include "service/soap/XmlNode.h"

namespace tracker {
namespace {

using DocNode = platform::xml::XmlNode;

// Only direct children are compared, by qualified name with any prefix, so "ns:Terminal" does not
// match "Terminal"; a null node gives an empty list.
std::vector<DocNode> childrenNamed(DocNode node, std::string_view name) {
    std::vector<DocNode> out;
    if (!node) return out;
    for (const auto& child : node.children()) {
        if (child.qualifiedName() == name) out.push_back(child);
    }
    return out;
}

// The record tags of this reader: each fills the field that the device record's SOAP column
// gives for it.
using Tags = std::vector<Car::TagMapping>;

// Mappings come out in the order of the names, a name matching several mappings yields each of
// them, and a name missing from the column's map is skipped.
Tags tagsFrom(Car::Answer column, std::initializer_list<std::string_view> names) {
    Tags tags;
    const auto map = Car::tagMap(column);
    for (auto name : names) {
        for (const auto& mapping : map) {
            if (mapping.tag == name) tags.push_back(mapping);
        }
    }
    return tags;
}

const Tags& listTags() {
    // Built on the first call and reused; the list, single and search readers share the
    // soapTerminalSingle column but read different tag sets.
    static const Tags tags = tagsFrom(
        Car::Answer::soapTerminalSingle,
        {"t_id", "vip_id", "tName", "sn", "sim", "chepai", "carImg", "addtime", "endtime", "address", "spe",
         "dir", "gpstime", "stoptime", "model", "gpssig", "gsmsig", "ctrl", "stat", "mino", "maxo", "comm",
         "ranges", "lon", "lat", "totalCount", "blat", "blat1", "blng", "blng1", "nowtime", "jzsta", "versions"});
    return tags;
}

const Tags& singleTags() {
    static const Tags tags = tagsFrom(
        Car::Answer::soapTerminalSingle,
        {"t_id", "vip_id", "tName", "sn", "sim", "simpwd", "chepai", "carImg", "addtime", "endtime", "address",
         "spe", "dir", "gpstime", "stoptime", "model", "gpssig", "gsmsig", "ctrl", "stat", "mino", "maxo",
         "comm", "ranges", "lon", "lat", "totalCount", "blat", "blat1", "blng", "blng1", "nowtime", "jzsta"});
    return tags;
}

const Tags& searchTags() {
    static const Tags tags = tagsFrom(
        Car::Answer::soapTerminalSingle,
        {"t_id", "vip_id", "tName", "sn", "addtime", "endtime", "address", "spe", "dir", "gpstime", "stoptime",
         "model", "gpssig", "gsmsig", "ctrl", "stat", "mino", "maxo", "comm", "ranges", "lon", "lat",
         "totalCount", "blat", "blat1", "blng", "blng1", "nowtime"});
    return tags;
}

const Tags& historyTags() {
    static const Tags tags =
        tagsFrom(Car::Answer::soapHistory,
                 {"spe", "dir", "gpstime", "stoptime", "lon", "lat", "blat", "blat1", "blng", "blng1", "nowtime", "mil"});
    return tags;
}

void fill(Car& car, DocNode terminal, const Tags& tags) {
    for (const auto& mapping : tags) car.set(mapping.field, RecordFields::tagText(terminal, mapping.tag));
}

CarList carList(DocNode root, const Tags& tags) {
    CarList cars;
    // One Car per Terminal under the first TerminalList reached; without that element the list is
    // empty.
    for (const auto& terminal : childrenNamed(XmlNode::descend(root, "TerminalList"), "Terminal")) {
        auto car = std::make_shared<Car>();
        fill(*car, terminal, tags);
        cars.push_back(std::move(car));
    }
    return cars;
}

SoapResult singleCar(DocNode root) {
    auto car = std::make_shared<Car>();
    // Every terminal fills the same Car, so a later terminal's tags overwrite an earlier one's;
    // with none the Car still comes back, unfilled.
    for (const auto& terminal : childrenNamed(XmlNode::descend(root, "TerminalList"), "Terminal")) {
        fill(*car, terminal, singleTags());
    }
    return car;
}

SoapResult userLogin(DocNode root) {
    auto user = std::make_shared<User>();
    // Likewise the last Login sets the user fields, and an answer without one still gives a User.
    for (const auto& login : childrenNamed(XmlNode::descend(root, "UserLoginResult"), "Login")) {
        user->result = RecordFields::tagText(login, "Result");
        user->userID = RecordFields::tagText(login, "UserID");
        user->userDomain = RecordFields::tagText(login, "UserDomain");
        user->rid = RecordFields::tagText(login, "Rid");
    }
    return user;
}

SoapResult geofence(DocNode root) {
    const DocNode target = XmlNode::descend(root, "TerminalWL");
    // A Terminal text of "0" returns the string "0" before any fence is read.
    if (auto first = RecordFields::tagText(target, "Terminal"); first == "0") return std::string("0");
    // Every terminal overwrites every tag, so the last one alone decides the fence.
    const auto terminals = childrenNamed(target, "Terminal");
    // With no Terminal child the fence is read from a null node.
    return RecordFields::weiLanWithElement(terminals.empty() ? DocNode() : terminals.back());
}

SoapResult subAccounts(DocNode root) {
    MoveDeviceList devices;
    for (const auto& vip : childrenNamed(XmlNode::descend(root, "viplist"), "vip")) {
        devices.push_back(RecordFields::moveDeviceWithElement(vip));
    }
    return devices;
}

// The "Result" tag of the target's children named `recordName`, the last one winning.
SoapResult lastResultOf(DocNode target, std::string_view recordName) {
    // For two Terminal records with Results "1" and "2" this gives "2"; with no record it gives
    // monostate rather than an empty string.
    std::optional<std::string> result;
    for (const auto& record : childrenNamed(target, recordName)) result = RecordFields::tagText(record, "Result");
    if (!result) return std::monostate{};
    return *result;
}

SoapResult textOrNone(std::optional<std::string> text) {
    if (!text) return std::monostate{};
    return std::move(*text);
}

SoapNodeValue valueOf(DocNode node) {
    // An element with a first child nests another list holding its children's map; otherwise its
    // text is the value.
    if (node.firstChild()) return {SoapXmlParseHelper::nodeChilds(node)};
    return {node.text()};
}

}  // namespace

SoapResult SoapXmlParseHelper::SoapMessageResultXml(std::string_view text, std::string_view methodName) {
    const auto document = XmlParseHelper::xmlDocumentObject(text);
    if (!document) return std::monostate{};
    return resultFor(&*document, methodName);
}

SoapResult SoapXmlParseHelper::SoapMessageResultXml(std::span<const std::uint8_t> bytes, std::string_view methodName) {
    // The bytes are viewed as characters, without copying or decoding.
    const auto document =
        XmlParseHelper::xmlDocumentObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // A failed parse passes a null document, so resultFor reads from a null root: "UserLogin" then
    // gives an empty User and "getTerminalB" an empty list.
    return resultFor(document ? &*document : nullptr, methodName);
}

SoapResult SoapXmlParseHelper::resultFor(const platform::xml::XmlDocument* document, std::string_view m) {
    const DocNode root = document ? document->root() : DocNode();
    const std::string method(m);
    if (m == "UserLogin") return userLogin(root);
    if (m == "getTerminalB") return carList(root, listTags());
    if (m == "getTerminalBySnB") return singleCar(root);
    if (m == "getHistoryB") return carList(root, historyTags());
    if (m == "getSnOrTname") return carList(root, searchTags());
    if (m == "addter") return lastResultOf(XmlNode::descend(root, method + "Result"), "Terminal");
    // "UpOrAddnew" answers in "UpOrAddnewResult" like the others, as the first reader expects.
    if (m == "upInfo" || m == "upWL" || m == "sendCommand" || m == "upTerChange" || m == "UpOrAddnew") {
        // For "upInfo" this reads the "upInfoResult" tag inside "upInfoResponse" and hands its
        // text to textOrNone.
        return textOrNone(RecordFields::tagText(XmlNode::descend(root, method + "Response"), method + "Result"));
    }
    if (m == "selWL") return geofence(root);
    if (m == "AddUser" || m == "AddUserDL") return lastResultOf(XmlNode::descend(root, method + "Result"), "Login");
    if (m == "selChildVip") return subAccounts(root);
    return std::monostate{};
}

SoapNodeList SoapXmlParseHelper::XmlToArray(std::string_view answer) {
    SoapNodeList list;
    const auto document = parse(answer);
    if (!document) return list;
    // Each child gets its own single-entry map, so order and repeated names survive here, unlike
    // in nodeChilds.
    for (const auto& child : document->root().children()) list.push_back({{child.qualifiedName(), valueOf(child)}});
    return list;
}

SoapNodeList SoapXmlParseHelper::nodeChilds(DocNode node) {
    std::map<std::string, SoapNodeValue> children;
    // std::map orders entries by name and keeps the last child of a repeated name.
    for (const auto& child : node.children()) children[child.qualifiedName()] = valueOf(child);
    return {std::move(children)};
}

ChildMap SoapXmlParseHelper::ChildsNodeToDictionary(DocNode node) {
    ChildMap map;
    for (const auto& child : node.children()) map[child.qualifiedName()] = child.text();
    return map;
}

std::vector<ChildMap> SoapXmlParseHelper::SearchNodeToArray(std::string_view answer, std::string_view name) {
    std::vector<ChildMap> maps;
    const auto document = parse(answer);
    if (!document) return maps;
    for (const auto& node : elementsNamed(*document, name)) maps.push_back(ChildsNodeToDictionary(node));
    return maps;
}

ChildMap SoapXmlParseHelper::rootNodeToArray(std::string_view answer) {
    const auto document = parse(answer);
    return document ? ChildsNodeToDictionary(document->root()) : ChildMap{};
}

std::optional<platform::xml::XmlDocument> SoapXmlParseHelper::parse(std::string_view answer) {
    return XmlParseHelper::xmlDocumentObject(answer);
}

std::vector<DocNode> SoapXmlParseHelper::elementsNamed(const platform::xml::XmlDocument& document,
                                                       std::string_view name) {
    std::vector<DocNode> found;
    // Document order, depth first; an explicit stack keeps deep answers off the call stack.
    std::vector<DocNode> stack{document.root()};
    while (!stack.empty()) {
        const DocNode node = stack.back();
        stack.pop_back();
        if (node.qualifiedName() == name) found.push_back(node);
        auto children = node.children();
        // Children go on in reverse so the first child is popped next: for root r with children a
        // (holding c) and b, the order is r, a, c, b, and the root itself can match.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return found;
}

}  // namespace tracker
