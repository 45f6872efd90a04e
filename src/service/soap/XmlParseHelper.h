#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "service/records/Car.h"
#include "service/records/MoveDevice.h"
#include "service/records/RecordFields.h"
#include "service/records/User.h"
#include "service/records/WeiLan.h"
#include "service/soap/XmlNode.h"

namespace tracker {

using CarList = std::vector<std::shared_ptr<Car>>;
using MoveDeviceList = std::vector<std::shared_ptr<MoveDevice>>;

// What a SOAP-route method's answer reads as. std::monostate is "no value": nothing was found,
// as distinct from an empty list or an empty record.
using SoapResult = std::variant<std::monostate, CarList, std::shared_ptr<Car>, std::shared_ptr<WeiLan>,
                                MoveDeviceList, std::shared_ptr<User>, std::string>;

// Prefix -> namespace URI, bound for one query.
using NamespaceMap = std::map<std::string, std::string>;
// Child name -> its complete text; of several children with one name the last wins.
using ChildMap = std::map<std::string, std::string>;

// One parsed answer of the SOAP route, read by the name of the service method, plus general
// XPath queries over it. Queries run from the root element and give every match in document
// order, attributes and texts as well as elements; getSingleNode alone keeps to elements.
class XmlParseHelper {
public:
    XmlParseHelper() = default;
    explicit XmlParseHelper(std::string_view data) { setDataSource(data); }

    // Replaces the document; bytes that are no well-formed XML leave the parser without one.
    void setDataSource(std::string_view data);
    const platform::xml::XmlDocument* document() const { return document_ ? &*document_ : nullptr; }

    SoapResult soapMessageResultXml(std::string_view methodName) const;

    platform::xml::XmlNode getSingleNode(const std::string& query) const;
    platform::xml::XmlNode getSingleNodeNamespaces(const std::string& query,
                                                   const std::optional<NamespaceMap>& namespaces) const;
    static std::optional<platform::xml::XmlDocument> xmlDocumentObject(std::string_view data);

    // Node trees. Every operation that takes a query gives none when there is no document.
    std::shared_ptr<XmlNode> selectSingleNode(const std::string& query) const;
    std::shared_ptr<XmlNode> selectSingleNodeNamespaces(const std::string& query,
                                                        const std::optional<NamespaceMap>& namespaces) const;
    std::shared_ptr<XmlNode> soapXmlSelectSingleNode(const std::string& query) const;

    std::optional<std::vector<ChildMap>> selectNodes(const std::string& query) const;
    std::optional<std::vector<ChildMap>> selectNodesNamespaces(const std::string& query,
                                                               const std::optional<NamespaceMap>& namespaces) const;
    std::optional<std::vector<ChildMap>> soapXmlSelectNodes(const std::string& query) const;

    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> selectNodesForObject(const std::string& query) const {
        return selectNodesNamespacesForObject<Record>(query, std::nullopt);
    }
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> selectNodesNamespacesForObject(
        const std::string& query, const std::optional<NamespaceMap>& namespaces) const {
        if (!document_) return std::nullopt;
        return recordsOf<Record>(matches(query, namespaces));
    }
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> soapXmlSelectNodesForObject(const std::string& query) const {
        return selectNodesNamespacesForObject<Record>(query, soapNamespaces());
    }

    std::optional<XmlNode::AttributeMap> selectSingleNodeAttrs(const std::string& query) const;
    std::optional<XmlNode::AttributeMap> selectSingleNodeAttrsNamespaces(
        const std::string& query, const std::optional<NamespaceMap>& namespaces) const;
    // A match without attributes gives an empty map.
    std::optional<std::vector<XmlNode::AttributeMap>> selectNodeAttrs(const std::string& query) const;
    std::optional<std::vector<XmlNode::AttributeMap>> selectNodeAttrsNamespaces(
        const std::string& query, const std::optional<NamespaceMap>& namespaces) const;

    std::optional<std::string> selectSingleNodeValue(const std::string& query) const;
    std::optional<std::string> selectSingleNodeValueNamespaces(const std::string& query,
                                                               const std::optional<NamespaceMap>& namespaces) const;
    std::optional<std::vector<std::string>> selectNodeValues(const std::string& query) const;
    std::optional<std::vector<std::string>> selectNodeValuesNamespaces(
        const std::string& query, const std::optional<NamespaceMap>& namespaces) const;

    static std::optional<XmlNode::AttributeMap> getXmlNodeAttrs(platform::xml::XmlNode node) {
        return XmlNode::attributesOf(node);
    }
    static std::optional<std::string> getXmlNodeValue(platform::xml::XmlNode node);

    // A record filled from the node's children named after its fields; none for no node.
    template <class Record>
    static std::shared_ptr<Record> nodeToObject(platform::xml::XmlNode node) {
        if (!node) return nullptr;
        auto record = std::make_shared<Record>();
        for (auto& [name, text] : childTexts(node)) RecordFields::set(*record, name, std::move(text));
        return record;
    }
    // One record per child of the node.
    template <class Record>
    static std::vector<std::shared_ptr<Record>> nodesChildsNodesToObjects(platform::xml::XmlNode node) {
        return recordsOf<Record>(XmlNode::childNodesOf(node));
    }
    // One record per child of the root element.
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> childNodesToObject() const {
        if (!document_) return std::nullopt;
        return nodesChildsNodesToObjects<Record>(document_->root());
    }
    std::optional<std::vector<ChildMap>> childNodesToArray() const;

    // The whole document as a tree, made once per document.
    std::shared_ptr<XmlNode> xmlNode() const;

private:
    static NamespaceMap soapNamespaces();
    std::vector<platform::xml::XmlNode> matches(const std::string& query,
                                                const std::optional<NamespaceMap>& namespaces) const;
    platform::xml::XmlNode firstMatch(const std::string& query, const std::optional<NamespaceMap>& namespaces) const;
    static std::vector<std::pair<std::string, std::string>> childTexts(platform::xml::XmlNode node);
    static ChildMap childMap(platform::xml::XmlNode node);

    template <class Record>
    static std::vector<std::shared_ptr<Record>> recordsOf(const std::vector<platform::xml::XmlNode>& nodes) {
        std::vector<std::shared_ptr<Record>> records;
        records.reserve(nodes.size());
        for (const auto& node : nodes) records.push_back(nodeToObject<Record>(node));
        return records;
    }

    std::optional<platform::xml::XmlDocument> document_;
    mutable std::shared_ptr<XmlNode> xmlNode_;
};

}  // namespace tracker
