#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/xml/XmlNode.h"

struct _xmlDoc;

namespace platform::xml {

struct XmlError {
    std::string message;
};

// A parsed document. Bytes are read as UTF-8 whatever the document declares; blank text nodes
// are dropped; CDATA reads as text; no network access, no external entities, no DTD loading.
class XmlDocument {
public:
    // Prefix to namespace URI, bound for one query.
    using Namespaces = std::vector<std::pair<std::string, std::string>>;

    static std::variant<XmlDocument, XmlError> parse(std::string_view bytes);

    XmlNode root() const;
    // XPath 1.0 over the whole document, evaluated from the root element; an invalid expression,
    // or one whose value is no node set, gives no nodes.
    std::vector<XmlNode> xpath(const std::string& expression) const;
    std::vector<XmlNode> xpath(const std::string& expression, const Namespaces& namespaces) const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlDocument(_xmlDoc* doc) : doc_(doc) {}
    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace platform::xml
