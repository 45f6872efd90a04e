/*
 * Wraps a libxml2 node pointer for reading a parsed tree: qualified names, text gathered from
 * descendants and entities, navigation, attributes and serialization. canHold marks the node kinds
 * a wrapper may point at, and the walking helpers skip every other kind. Element navigation
 * (firstChild, nextSibling, children) sees only elements, while firstChildNode and nextSiblingNode
 * also return text, comments, processing instructions and entity references. A null wrapper
 * answers every query with an empty or absent result.
 */
#include "platform/xml/XmlNode.h"

#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace platform::xml {

namespace {

// libxml2 leaves some names and contents null; those read as an empty view.
std::string_view view(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

const xmlNode* nextWalkable(const xmlNode* node) {
    while (node && !XmlNode::canHold(node)) node = node->next;
    return node;
}

const xmlNode* nextElement(const xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

// Matches the name as written in the document: for prefix x and local name item, only "x:item"
// matches, checked by length (6 = 1 + 1 + 4), prefix, colon and ending, without building a string.
// An unprefixed node matches its bare local name.
bool hasQualifiedName(const xmlNode* node, std::string_view name) {
    std::string_view local = view(node->name);
    if (node->ns && node->ns->prefix) {
        std::string_view prefix = view(node->ns->prefix);
        return name.size() == prefix.size() + 1 + local.size() && name.starts_with(prefix) &&
               name[prefix.size()] == ':' && name.ends_with(local);
    }
    return name == local;
}

std::string qualifiedNameOf(const xmlNode* node) {
    std::string_view local = view(node->name);
    // A namespace without a prefix gives the bare local name.
    if (!node->ns || !node->ns->prefix) return std::string(local);
    std::string name(view(node->ns->prefix));
    name += ':';
    name += local;
    return name;
}

// Calls `sink` with every piece of text under `node`, in document order. An entity reference
// contributes its entity's parsed content; libxml2 has refused loops and excessive expansion
// while parsing.
template <class Sink>
void forEachText(const xmlNode* node, Sink& sink) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                sink(view(child->content));
                break;
            case XML_ELEMENT_NODE:
                // Descends into child elements, so an element's text includes all its descendants'
                // text in order: <a>x<b>y</b>z</a> gives xyz.
                forEachText(child, sink);
                break;
            case XML_ENTITY_REF_NODE:
                // The reference's children field points at the entity declaration.
                if (child->children && child->children->type == XML_ENTITY_DECL) forEachText(child->children, sink);
                break;
            default:
                break;
        }
    }
}

std::string textOf(const xmlNode* node) {
    // Text-like nodes return their own content; elements, attributes and entity references gather
    // the text below them; any other kind gives an empty string.
    switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            return std::string(view(node->content));
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_ENTITY_REF_NODE:
            break;
        default:
            return {};
    }
    // An entity reference reads its declaration's content, or nothing when the declaration is
    // missing.
    if (node->type == XML_ENTITY_REF_NODE) {
        if (!node->children || node->children->type != XML_ENTITY_DECL) return {};
        node = node->children;
    }
    // The common case, an element holding one text, needs no measuring pass.
    const xmlNode* only = node->children;
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
        return std::string(view(only->content));
    }
    // Two passes over the same pieces: the first sums their lengths so the string is allocated
    // once, the second copies them.
    size_t length = 0;
    auto measure = [&length](std::string_view piece) { length += piece.size(); };
    forEachText(node, measure);
    std::string text;
    text.reserve(length);
    auto append = [&text](std::string_view piece) { text += piece; };
    forEachText(node, append);
    return text;
}

}  // namespace

// The node kinds a wrapper may hold; document, DTD, declaration and namespace nodes fall to the
// default.
bool XmlNode::canHold(const xmlNode* node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_ENTITY_REF_NODE:
        case XML_PI_NODE:
        case XML_COMMENT_NODE:
            return true;
        default:
            return false;
    }
}

std::string_view XmlNode::name() const { return node_ ? view(node_->name) : std::string_view(); }

std::string_view XmlNode::prefix() const {
    // Only elements and attributes carry a namespace here; for other kinds ns is not read.
    if (!node_ || (node_->type != XML_ELEMENT_NODE && node_->type != XML_ATTRIBUTE_NODE) || !node_->ns) return {};
    return view(node_->ns->prefix);
}

std::string XmlNode::qualifiedName() const {
    if (!node_) return {};
    if (node_->type != XML_ELEMENT_NODE && node_->type != XML_ATTRIBUTE_NODE) return std::string(name());
    return qualifiedNameOf(node_);
}

bool XmlNode::isElement() const { return node_ && node_->type == XML_ELEMENT_NODE; }

std::string XmlNode::text() const { return node_ ? textOf(node_) : std::string(); }

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> result;
    size_t count = 0;
    for (XmlNode child = firstChild(); child; child = child.nextSibling()) ++count;
    result.reserve(count);
    for (XmlNode child = firstChild(); child; child = child.nextSibling()) result.push_back(child);
    return result;
}

XmlNode XmlNode::firstChild() const {
    if (!isElement()) return {};
    // Text, comments and other non-element children are skipped.
    return XmlNode(const_cast<xmlNode*>(nextElement(node_->children)));
}

XmlNode XmlNode::nextSibling() const {
    // Attributes and null or unheld nodes have no element sibling here.
    if (!node_ || !canHold(node_) || node_->type == XML_ATTRIBUTE_NODE) return {};
    return XmlNode(const_cast<xmlNode*>(nextElement(node_->next)));
}

XmlNode XmlNode::firstChild(std::string_view name) const {
    for (XmlNode child = firstChild(); child; child = child.nextSibling()) {
        // The first child whose name matches as written, prefix included; later duplicates are not
        // seen.
        if (hasQualifiedName(child.node_, name)) return child;
    }
    return {};
}

XmlNode XmlNode::firstChildNode() const {
    // An entity reference's children field holds its declaration, not content of the tree.
    if (!node_ || (node_->type != XML_ELEMENT_NODE && node_->type != XML_ATTRIBUTE_NODE)) return {};
    return XmlNode(const_cast<xmlNode*>(nextWalkable(node_->children)));
}

XmlNode XmlNode::nextSiblingNode() const {
    if (!node_ || !canHold(node_)) return {};
    // Unlike nextSibling, this keeps text, comments, processing instructions and entity
    // references.
    return XmlNode(const_cast<xmlNode*>(nextWalkable(node_->next)));
}

XmlNode XmlNode::parent() const {
    if (!node_ || !canHold(node_)) return {};
    xmlNode* up = node_->parent;
    // Only an element parent counts, so a root element, whose parent is the document, has none.
    return up && up->type == XML_ELEMENT_NODE ? XmlNode(up) : XmlNode();
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> result;
    if (!isElement()) return result;
    for (xmlAttr* attr = node_->properties; attr; attr = attr->next) {
        // An attribute is read through the common node layout; its value sits in child text and
        // entity-reference nodes, which textOf gathers as it does for an element.
        auto node = reinterpret_cast<const xmlNode*>(attr);
        result.emplace_back(qualifiedNameOf(node), textOf(node));
    }
    return result;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
    if (!isElement()) return std::nullopt;
    for (xmlAttr* attr = node_->properties; attr; attr = attr->next) {
        auto node = reinterpret_cast<const xmlNode*>(attr);
        // The first attribute whose name matches as written; an absent attribute gives no value,
        // an empty one an empty string.
        if (hasQualifiedName(node, name)) return textOf(node);
    }
    return std::nullopt;
}

std::string XmlNode::outerXml() const {
    if (!node_ || !canHold(node_)) return {};
    struct BufferFree {
        void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
    };
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    // Dumped with no indentation or added formatting; a failed buffer or dump gives an empty
    // string rather than a partial one.
    if (!buffer || xmlNodeDump(buffer.get(), node_->doc, node_, 0, 0) < 0) return {};
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace platform::xml
