/*
 * Copies a parsed XML tree into linked XmlNode objects holding name, text, outer and inner XML,
 * attributes, parent, siblings and children, after dropping whitespace-only text between elements;
 * descend finds an element by following first children only.
 */
#include "service/soap/XmlNode.h"

namespace tracker {

namespace {

bool isBlankText(platform::xml::XmlNode node) {
    // An empty text node also counts as blank.
    if (node.isElement() || node.name() != "text") return false;
    return node.text().find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::vector<platform::xml::XmlNode> XmlNode::childNodesOf(platform::xml::XmlNode node) {
    std::vector<platform::xml::XmlNode> children;
    // Only elements have children of their own; an entity reference's belong to its declaration.
    if (!node.isElement()) return children;
    for (auto child = node.firstChildNode(); child; child = child.nextSiblingNode()) children.push_back(child);
    // Blank text is removed only when there are other children, so '<a> <b/> </a>' keeps just b
    // while '<a> </a>' keeps its one text node.
    if (children.size() > 1) std::erase_if(children, isBlankText);
    return children;
}

platform::xml::XmlNode XmlNode::descend(platform::xml::XmlNode from, std::string_view name) {
    auto children = childNodesOf(from);
    while (!children.empty()) {
        const platform::xml::XmlNode first = children.front();
        // Only the first child at each level is checked, and the start node never is: for a SOAP
        // answer this tries Envelope, then Body, then its first element, and an element that is a
        // second child is not reached.
        if (nameOf(first) == name) return first;
        children = childNodesOf(first);
    }
    return {};
}

std::string XmlNode::nameOf(platform::xml::XmlNode node) { return node.qualifiedName(); }

std::optional<XmlNode::AttributeMap> XmlNode::attributesOf(platform::xml::XmlNode node) {
    if (!node.isElement()) return std::nullopt;
    auto attributes = node.attributes();
    // An element without attributes gives none rather than an empty map.
    if (attributes.empty()) return std::nullopt;
    return AttributeMap(std::make_move_iterator(attributes.begin()), std::make_move_iterator(attributes.end()));
}

std::string XmlNode::textOf(platform::xml::XmlNode node) { return node.text(); }

std::shared_ptr<XmlNode> XmlNode::copyOf(platform::xml::XmlNode node, bool alwaysListChildren) {
    if (!node) return nullptr;
    return copy(node, nullptr, alwaysListChildren);
}

std::shared_ptr<XmlNode> XmlNode::copy(platform::xml::XmlNode node, const std::shared_ptr<XmlNode>& parent,
                                       bool alwaysListChildren) {
    auto copy = std::make_shared<XmlNode>();
    copy->Name_ = nameOf(node);
    copy->InnerText_ = textOf(node);
    copy->OuterXml_ = node.outerXml();
    copy->Attributes_ = attributesOf(node);
    copy->ParentNode_ = parent;

    const auto children = childNodesOf(node);
    // Inner XML joins the children after blank text was dropped, so it lacks whitespace between
    // elements that OuterXml_ still holds.
    for (const auto& child : children) copy->InnerXml_ += child.outerXml();
    // The child copies pass false, so only the top node gets an empty child list when asked for
    // one.
    if (!children.empty() || alwaysListChildren) {
        NodeList list;
        list.reserve(children.size());
        for (const auto& child : children) list.push_back(XmlNode::copy(child, copy, false));
        if (list.size() > 1) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (i > 0) list[i]->PreviousSibling_ = list[i - 1];
                if (i + 1 < list.size()) list[i]->NextSibling_ = list[i + 1];
            }
        }
        copy->ChildNodes_ = std::move(list);
    }
    return copy;
}

}  // namespace tracker
