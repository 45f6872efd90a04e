#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// libxml2's node type, kept out of the callers' way.
struct _xmlNode;
struct _xmlDoc;

namespace platform::xml {

// A light handle to an element of a document. Valid while its XmlDocument lives.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    std::string_view name() const;
    // The complete text content (CDATA included) of the element and its descendants.
    std::string text() const;
    // Element children in document order; text and comment nodes are skipped.
    std::vector<XmlNode> children() const;
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    XmlNode firstChild(std::string_view name) const;
    _xmlNode* raw() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

struct XmlError {
    std::string message;
};

// A parsed document. Bytes are read as UTF-8 whatever the document declares; blank text nodes
// are dropped; CDATA reads as text; no network access, no external entities, no DTD loading.
class XmlDocument {
public:
    static std::variant<XmlDocument, XmlError> parse(std::string_view bytes);

    XmlNode root() const;
    // XPath 1.0 over the whole document; an invalid expression gives no nodes.
    std::vector<XmlNode> xpath(const std::string& expression) const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlDocument(_xmlDoc* doc) : doc_(doc) {}
    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace platform::xml
