/*
 * Reads one parsed answer of the SOAP route by the service method's name, and answers XPath
 * queries over it. setDataSource parses the bytes into document_, or leaves none, and drops the
 * cached tree so that xmlNode builds a new one. Every query passes through matches, which gives
 * nothing without a document and binds the given prefixes; the single-node, list, attribute, value
 * and record readers all build on its matches. soapMessageResultXml chooses, by method name,
 * whether to find "<method>Result" or "<method>Response" and how to turn it into a SoapResult.
 */
#include "service/soap/XmlParseHelper.h"

namespace tracker {

namespace {

using DocNode = platform::xml::XmlNode;

// The node's first child when it has the name.
DocNode firstChildNamed(DocNode node, std::string_view name) {
    // Only the first child counts: childNodesOf drops indentation white space, so in "<a>\n
    // <b/></a>" b is found, but a later sibling with the name never is.
    const auto children = tracker::XmlNode::childNodesOf(node);
    if (children.empty() || tracker::XmlNode::nameOf(children.front()) != name) return {};
    return children.front();
}

// Unlike firstChildNamed, this walks the raw children, white space included, and keeps every one
// with the name; no node gives an empty list.
std::vector<DocNode> childElementsNamed(DocNode node, std::string_view name) {
    std::vector<DocNode> elements;
    if (!node) return elements;
    for (const DocNode& child : node.children()) {
        if (tracker::XmlNode::nameOf(child) == name) elements.push_back(child);
    }
    return elements;
}

// One Car per Terminal element under the TerminalList that descend reaches; a result without one
// gives an empty list, not none.
CarList carList(DocNode result, Car::Answer kind) {
    CarList cars;
    for (const DocNode& terminal : childElementsNamed(tracker::XmlNode::descend(result, "TerminalList"), "Terminal")) {
        cars.push_back(Car::carWithElement(terminal, kind));
    }
    return cars;
}

// Every record overwrites every tag, so the last record alone decides the result.
DocNode lastTerminal(DocNode result) {
    const auto terminals = childElementsNamed(tracker::XmlNode::descend(result, "TerminalList"), "Terminal");
    return terminals.empty() ? DocNode{} : terminals.back();
}

// The same shape as carList, over vip elements under viplist; it always yields a list, never none.
MoveDeviceList moveDevices(DocNode result) {
    MoveDeviceList devices;
    for (const DocNode& vip : childElementsNamed(tracker::XmlNode::descend(result, "viplist"), "vip")) {
        devices.push_back(RecordFields::moveDeviceWithElement(vip));
    }
    return devices;
}

// The User is made even when Login is not the result's first child, so a found UserLogin result
// always answers a record.
std::shared_ptr<User> loginUser(DocNode result) {
    auto user = std::make_shared<User>();
    if (const DocNode login = firstChildNamed(result, "Login")) {
        user->result = RecordFields::tagText(login, "Result");
        user->userID = RecordFields::tagText(login, "UserID");
        user->userDomain = RecordFields::tagText(login, "UserDomain");
        user->rid = RecordFields::tagText(login, "Rid");
        user->Permision = RecordFields::tagText(login, "Permision");
    }
    return user;
}

// A missing node is none, while a found node without text is the empty string.
SoapResult textOrNone(DocNode node) {
    if (!node) return std::monostate{};
    return tracker::XmlNode::textOf(node);
}

// None when the record is not the result's first child or has no Result tag; otherwise that tag's
// text.
SoapResult resultTagOf(DocNode result, std::string_view recordName) {
    const DocNode record = firstChildNamed(result, recordName);
    if (!record) return std::monostate{};
    auto text = RecordFields::tagText(record, "Result");
    if (!text) return std::monostate{};
    return std::move(*text);
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

}  // namespace

// The cached tree belongs to the old document, so it must go before xmlNode is asked again.
void XmlParseHelper::setDataSource(std::string_view data) {
    document_ = xmlDocumentObject(data);
    xmlNode_.reset();
}

// Only a parsed document is kept; malformed input leaves document_ empty, and every query then
// gives none or nothing.
std::optional<platform::xml::XmlDocument> XmlParseHelper::xmlDocumentObject(std::string_view data) {
    auto parsed = platform::xml::XmlDocument::parse(data);
    if (auto* document = std::get_if<platform::xml::XmlDocument>(&parsed)) return std::move(*document);
    return std::nullopt;
}

// An unlisted method name gives none without querying. For example, m = "selTer" queries
// //selTerResult and yields a CarList read as soapTerminalList.
SoapResult XmlParseHelper::soapMessageResultXml(std::string_view m) const {
    const std::string method(m);
    // Lambdas, so each branch queries only once its name matched; the captured method outlives
    // them.
    auto resultNode = [&] { return getSingleNode("//" + method + "Result"); };
    auto responseNode = [&] { return getSingleNode("//" + method + "Response"); };

    if (isOneOf(m, {"getTerminalB", "selTer", "getHistoryB"})) {
        const DocNode result = resultNode();
        if (!result) return std::monostate{};
        // getHistoryB records are read with the history tag map, the other two with the
        // terminal-list map.
        return carList(result, m == "getHistoryB" ? Car::Answer::soapHistory : Car::Answer::soapTerminalList);
    }
    if (m == "getTerminalBySnB") {
        const DocNode result = resultNode();
        if (!result) return std::monostate{};
        return Car::carWithElement(lastTerminal(result), Car::Answer::soapTerminalSingle);
    }
    if (m == "selWLnew") {
        const DocNode result = resultNode();
        if (!result) return std::monostate{};
        return RecordFields::weiLanWithElement(lastTerminal(result));
    }
    // No check of the result here: a missing node still yields a list.
    if (m == "selChildVip") return moveDevices(resultNode());
    if (m == "UserLogin") {
        const DocNode result = resultNode();
        if (!result) return std::monostate{};
        return loginUser(result);
    }
    // resultTagOf checks the node itself; addter reads Result from a Terminal record, AddUser and
    // AddUserDL from a Login record.
    if (m == "addter") return resultTagOf(resultNode(), "Terminal");
    if (isOneOf(m, {"AddUser", "AddUserDL"})) return resultTagOf(resultNode(), "Login");
    if (isOneOf(m, {"upTerChange", "WorkMode", "CarNum", "LisMode", "UpStat", "upInfo"})) {
        // For these methods the Result must be the Response's first significant child.
        return textOrNone(firstChildNamed(responseNode(), method + "Result"));
    }
    if (isOneOf(m, {"wlxmsend", "UpOrAddnew", "AppPay", "AppWLprice", "upWL", "addinfophone", "sendCommand",
                    "selfb"})) {
        const DocNode response = responseNode();
        if (!response) return std::monostate{};
        // Here the Result may sit deeper: descend follows first children down from the Response
        // until the name is met.
        return textOrNone(tracker::XmlNode::descend(response, method + "Result"));
    }
    return std::monostate{};
}

platform::xml::XmlNode XmlParseHelper::getSingleNode(const std::string& query) const {
    return getSingleNodeNamespaces(query, std::nullopt);
}

platform::xml::XmlNode XmlParseHelper::getSingleNodeNamespaces(const std::string& query,
                                                               const std::optional<NamespaceMap>& namespaces) const {
    // Matches that are no element are passed over, so a query such as //@id always gives the empty
    // node.
    for (const DocNode& node : matches(query, namespaces)) {
        if (node.isElement()) return node;
    }
    return {};
}

// The first match of any kind, attributes and texts included, unlike getSingleNodeNamespaces.
platform::xml::XmlNode XmlParseHelper::firstMatch(const std::string& query,
                                                  const std::optional<NamespaceMap>& namespaces) const {
    const auto found = matches(query, namespaces);
    return found.empty() ? DocNode{} : found.front();
}

std::vector<platform::xml::XmlNode> XmlParseHelper::matches(const std::string& query,
                                                            const std::optional<NamespaceMap>& namespaces) const {
    if (!document_) return {};
    // The prefix map is copied into the platform's binding type; no map binds no prefixes.
    const platform::xml::XmlDocument::Namespaces bound =
        namespaces ? platform::xml::XmlDocument::Namespaces(namespaces->begin(), namespaces->end())
                   : platform::xml::XmlDocument::Namespaces{};
    return document_->xpath(query, bound);
}

// The prefixes that every soapXml* reader binds for its query.
NamespaceMap XmlParseHelper::soapNamespaces() {
    return {{"soap", "http://schemas.xmlsoap.org/soap/envelope/"},
            {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
            {"xsd", "http://www.w3.org/2001/XMLSchema"}};
}

// Names and texts in document order, with duplicates kept.
std::vector<std::pair<std::string, std::string>> XmlParseHelper::childTexts(platform::xml::XmlNode node) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const DocNode& child : tracker::XmlNode::childNodesOf(node)) {
        texts.emplace_back(tracker::XmlNode::nameOf(child), tracker::XmlNode::textOf(child));
    }
    return texts;
}

ChildMap XmlParseHelper::childMap(platform::xml::XmlNode node) {
    ChildMap map;
    // Assignment in order lets the last of a name win: for <r><a>1</a><a>2</a></r> the map holds a
    // -> "2".
    for (auto& [name, text] : childTexts(node)) map[name] = std::move(text);
    return map;
}

std::shared_ptr<tracker::XmlNode> XmlParseHelper::selectSingleNode(const std::string& query) const {
    return selectSingleNodeNamespaces(query, std::nullopt);
}

std::shared_ptr<tracker::XmlNode> XmlParseHelper::selectSingleNodeNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    // The copy always has a child list, empty when the match has no children.
    return tracker::XmlNode::copyOf(firstMatch(query, namespaces), true);
}

std::shared_ptr<tracker::XmlNode> XmlParseHelper::soapXmlSelectSingleNode(const std::string& query) const {
    return selectSingleNodeNamespaces(query, soapNamespaces());
}

std::optional<std::vector<ChildMap>> XmlParseHelper::selectNodes(const std::string& query) const {
    return selectNodesNamespaces(query, std::nullopt);
}

std::optional<std::vector<ChildMap>> XmlParseHelper::selectNodesNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    // Without a document none; with one but no matches an empty list, so callers can tell the two
    // apart.
    if (!document_) return std::nullopt;
    std::vector<ChildMap> maps;
    for (const DocNode& node : matches(query, namespaces)) maps.push_back(childMap(node));
    return maps;
}

std::optional<std::vector<ChildMap>> XmlParseHelper::soapXmlSelectNodes(const std::string& query) const {
    return selectNodesNamespaces(query, soapNamespaces());
}

std::optional<tracker::XmlNode::AttributeMap> XmlParseHelper::selectSingleNodeAttrs(const std::string& query) const {
    return selectSingleNodeAttrsNamespaces(query, std::nullopt);
}

std::optional<tracker::XmlNode::AttributeMap> XmlParseHelper::selectSingleNodeAttrsNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    return tracker::XmlNode::attributesOf(firstMatch(query, namespaces));
}

std::optional<std::vector<tracker::XmlNode::AttributeMap>> XmlParseHelper::selectNodeAttrs(
    const std::string& query) const {
    return selectNodeAttrsNamespaces(query, std::nullopt);
}

std::optional<std::vector<tracker::XmlNode::AttributeMap>> XmlParseHelper::selectNodeAttrsNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    if (!document_) return std::nullopt;
    std::vector<tracker::XmlNode::AttributeMap> list;
    for (const DocNode& node : matches(query, namespaces)) {
        // A match without attributes gives an empty map, keeping one entry per match.
        list.push_back(tracker::XmlNode::attributesOf(node).value_or(tracker::XmlNode::AttributeMap{}));
    }
    return list;
}

std::optional<std::string> XmlParseHelper::selectSingleNodeValue(const std::string& query) const {
    return selectSingleNodeValueNamespaces(query, std::nullopt);
}

std::optional<std::string> XmlParseHelper::selectSingleNodeValueNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    // None when nothing matched or there is no document; a match without text gives the empty
    // string.
    return getXmlNodeValue(firstMatch(query, namespaces));
}

std::optional<std::vector<std::string>> XmlParseHelper::selectNodeValues(const std::string& query) const {
    return selectNodeValuesNamespaces(query, std::nullopt);
}

std::optional<std::vector<std::string>> XmlParseHelper::selectNodeValuesNamespaces(
    const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
    if (!document_) return std::nullopt;
    std::vector<std::string> values;
    for (const DocNode& node : matches(query, namespaces)) values.push_back(tracker::XmlNode::textOf(node));
    return values;
}

std::optional<std::string> XmlParseHelper::getXmlNodeValue(platform::xml::XmlNode node) {
    if (!node) return std::nullopt;
    return tracker::XmlNode::textOf(node);
}

std::optional<std::vector<ChildMap>> XmlParseHelper::childNodesToArray() const {
    if (!document_) return std::nullopt;
    std::vector<ChildMap> maps;
    // One map per significant child of the root element; indentation between them adds no entry.
    for (const DocNode& child : tracker::XmlNode::childNodesOf(document_->root())) maps.push_back(childMap(child));
    return maps;
}

std::shared_ptr<tracker::XmlNode> XmlParseHelper::xmlNode() const {
    // Built on the first call and kept until setDataSource clears it; the mutable member lets this
    // const getter fill it, and without a document it stays null.
    if (!xmlNode_ && document_) xmlNode_ = tracker::XmlNode::copyOf(document_->root(), true);
    return xmlNode_;
}

}  // namespace tracker
