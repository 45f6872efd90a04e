#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libxml2's node type, kept out of the callers' way.
struct _xmlNode;

namespace platform::xml {

// A light handle to a node of a document (an element, unless it came from the node walk or an
// XPath query that selects other kinds). Valid while its XmlDocument lives. Copying and walking
// allocate nothing.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const XmlNode&, const XmlNode&) = default;

    // The local name ("text" for a text node); prefix() is the namespace prefix, empty when none.
    std::string_view name() const;
    std::string_view prefix() const;
    // "prefix:name" when the element has a prefix, else the name.
    std::string qualifiedName() const;
    bool isElement() const;

    // The complete text content (CDATA included, entities resolved) of the element and its
    // descendants.
    std::string text() const;
    // Element children in document order; text and comment nodes are skipped.
    std::vector<XmlNode> children() const;
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    // The first element child with exactly this (qualified) name.
    XmlNode firstChild(std::string_view name) const;

    // Every kind of child node in document order (text, comments and entity references too),
    // for callers that copy a whole tree.
    XmlNode firstChildNode() const;
    XmlNode nextSiblingNode() const;
    // The parent element; none at the root element.
    XmlNode parent() const;

    // Attributes by qualified name, in document order; namespace declarations are not attributes.
    std::vector<std::pair<std::string, std::string>> attributes() const;
    std::optional<std::string> attribute(std::string_view name) const;
    // The node serialised as XML, without added indentation.
    std::string outerXml() const;

    _xmlNode* raw() const { return node_; }

    // Whether a handle may stand for this node. Namespace nodes, declarations, the DTD and the
    // document node have other layouts or no place in the element tree.
    static bool canHold(const _xmlNode* node);

private:
    _xmlNode* node_ = nullptr;
};

}  // namespace platform::xml
