#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"

namespace tracker {

// The answer of the form route: <GPS><result/><item/>*</GPS>. The parsed document is kept and
// the items answer their tags from it, so nothing is copied until a tag is asked for.
class GpsEnvelope {
public:
    // One "item" element. Keeps the document alive, so it may outlive its envelope.
    class Item {
    public:
        // The complete text of the item's first child element named `tag`: the empty text for
        // an empty element, no value when there is no such element. Names match case included.
        std::optional<std::string> text(std::string_view tag) const;
        platform::xml::XmlNode element() const { return node_; }

    private:
        friend class GpsEnvelope;
        Item(std::shared_ptr<const platform::xml::XmlDocument> document, platform::xml::XmlNode node)
            : document_(std::move(document)), node_(node) {}
        std::shared_ptr<const platform::xml::XmlDocument> document_;
        platform::xml::XmlNode node_;
    };

    GpsEnvelope() = default;
    // Bytes that are not a well-formed document with the root "GPS" give an envelope with no
    // result and no items.
    static GpsEnvelope parse(std::string_view bytes);

    const std::optional<std::string>& result() const { return result_; }
    const std::vector<Item>& items() const { return items_; }

    // The text of an element and its descendants; read in place when the element holds a single
    // text node (the usual answer field), else assembled in `scratch`.
    static std::string_view elementText(platform::xml::XmlNode element, std::string& scratch);

private:
    std::optional<std::string> result_;
    std::vector<Item> items_;
};

}  // namespace tracker
