#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "service/records/RecordFields.h"
#include "service/soap/XmlParseHelper.h"

namespace tracker {

// A value of the general node maps: an element's text, or the maps of its children.
struct SoapNodeValue;
using SoapNodeList = std::vector<std::map<std::string, SoapNodeValue>>;
struct SoapNodeValue {
    std::variant<std::string, SoapNodeList> value;
};

// A second reader of SOAP answers. It finds elements by name along first children from the
// root's children (no XPath, so namespaces never hide an element) and has its own method table.
class SoapXmlParseHelper {
public:
    // An answer as text: no well-formed XML gives no value for every method.
    static SoapResult SoapMessageResultXml(std::string_view text, std::string_view methodName);
    // An answer as bytes: no XML reads as an answer without elements, so the methods that always
    // make a record or list give an empty one.
    static SoapResult SoapMessageResultXml(std::span<const std::uint8_t> bytes, std::string_view methodName);

    // One single-entry map per child of the root element.
    static SoapNodeList XmlToArray(std::string_view answer);
    // A list holding one map of the node's children; of several children with one name the last wins.
    static SoapNodeList nodeChilds(platform::xml::XmlNode node);
    // Each child's name mapped to its complete text; the last of one name wins.
    static ChildMap ChildsNodeToDictionary(platform::xml::XmlNode node);
    // `ChildsNodeToDictionary` of every element named `name`, in document order, in any namespace.
    static std::vector<ChildMap> SearchNodeToArray(std::string_view answer, std::string_view name);
    // `ChildsNodeToDictionary` of the root element; empty when the answer is no XML.
    static ChildMap rootNodeToArray(std::string_view answer);

    // A new record whose text fields are set from the children named after them.
    template <class Record>
    static std::shared_ptr<Record> ChildsNodeToObject(platform::xml::XmlNode node) {
        auto record = std::make_shared<Record>();
        for (const auto& child : node.children()) RecordFields::set(*record, child.qualifiedName(), child.text());
        return record;
    }
    template <class Record>
    static std::vector<std::shared_ptr<Record>> SearchNodeToObject(std::string_view answer, std::string_view name) {
        std::vector<std::shared_ptr<Record>> records;
        const auto document = parse(answer);
        if (!document) return records;
        for (const auto& node : elementsNamed(*document, name)) records.push_back(ChildsNodeToObject<Record>(node));
        return records;
    }
    // None when the answer is no XML.
    template <class Record>
    static std::shared_ptr<Record> rootNodeToObject(std::string_view answer) {
        const auto document = parse(answer);
        if (!document) return nullptr;
        return ChildsNodeToObject<Record>(document->root());
    }

private:
    static std::optional<platform::xml::XmlDocument> parse(std::string_view answer);
    static std::vector<platform::xml::XmlNode> elementsNamed(const platform::xml::XmlDocument& document,
                                                             std::string_view name);
    static SoapResult resultFor(const platform::xml::XmlDocument* document, std::string_view methodName);
};

}  // namespace tracker
