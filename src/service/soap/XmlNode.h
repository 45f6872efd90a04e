#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"

namespace tracker {

// A copy of a node of a parsed document, with its descendants: names, texts, serialized XML and
// parent, child and sibling links. A node owns its children; the parent and sibling links do not
// own, so a node kept after its tree went reads them as none.
class XmlNode {
public:
    using AttributeMap = std::map<std::string, std::string>;
    using NodeList = std::vector<std::shared_ptr<XmlNode>>;

    // Copies `node` and its descendants. A node without children gets no child list, or an
    // empty one when `alwaysListChildren` is set (the root of a tree, a query's match).
    static std::shared_ptr<XmlNode> copyOf(platform::xml::XmlNode node, bool alwaysListChildren);

    // The children the system reads: every child node except white space that stands beside
    // other nodes (indentation), so an indented document reads like a compact one.
    static std::vector<platform::xml::XmlNode> childNodesOf(platform::xml::XmlNode node);
    // The answer readers' search by name: from the children of `from`, the first child of each
    // level either has the name or is descended into; later siblings are never looked at, and a
    // first child that is text or a comment ends the search.
    static platform::xml::XmlNode descend(platform::xml::XmlNode from, std::string_view name);
    // The qualified name ("prefix:local"); text nodes are named "text".
    static std::string nameOf(platform::xml::XmlNode node);
    // None for no node, a node that is no element, or an element without attributes.
    static std::optional<AttributeMap> attributesOf(platform::xml::XmlNode node);
    // The complete text content.
    static std::string textOf(platform::xml::XmlNode node);

    bool HasChildNodes() const { return ChildNodes_ && !ChildNodes_->empty(); }
    const std::optional<AttributeMap>& Attributes() const { return Attributes_; }
    const std::optional<NodeList>& ChildNodes() const { return ChildNodes_; }
    std::shared_ptr<XmlNode> FirstChild() const { return HasChildNodes() ? ChildNodes_->front() : nullptr; }
    const std::string& InnerText() const { return InnerText_; }
    const std::string& InnerXml() const { return InnerXml_; }
    std::shared_ptr<XmlNode> LastChild() const { return HasChildNodes() ? ChildNodes_->back() : nullptr; }
    const std::string& Name() const { return Name_; }
    std::shared_ptr<XmlNode> NextSibling() const { return NextSibling_.lock(); }
    const std::string& OuterXml() const { return OuterXml_; }
    std::shared_ptr<XmlNode> ParentNode() const { return ParentNode_.lock(); }
    std::shared_ptr<XmlNode> PreviousSibling() const { return PreviousSibling_.lock(); }
    const std::string& Value() const { return InnerText_; }

private:
    static std::shared_ptr<XmlNode> copy(platform::xml::XmlNode node, const std::shared_ptr<XmlNode>& parent,
                                         bool alwaysListChildren);

    std::optional<AttributeMap> Attributes_;
    std::optional<NodeList> ChildNodes_;
    std::string InnerText_;
    std::string InnerXml_;
    std::string Name_;
    std::weak_ptr<XmlNode> NextSibling_;
    std::string OuterXml_;
    std::weak_ptr<XmlNode> ParentNode_;
    std::weak_ptr<XmlNode> PreviousSibling_;
};

}  // namespace tracker
