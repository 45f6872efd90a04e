#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlNode.h"
#include "service/records/ItemTexts.h"

namespace tracker {

// The answer of the form route: <GPS><result/><item/>*</GPS>. The answer is read in one pass and
// its items keep their child elements' texts, so making records copies each text once.
class GpsEnvelope {
public:
    // One "item" element. Shares the answer's texts, so it may outlive its envelope.
    class Item {
    public:
        // The complete text of the item's first child element named `tag`: the empty text for
        // an empty element, no value when there is no such element. Names match case included.
        std::optional<std::string> text(std::string_view tag) const;

        // Calls `visit(fields, text)` for each child element in document order, with the record
        // fields its tag fills.
        template <class Visit>
        void forEachField(Visit&& visit) const {
            texts_->forEachField(index_,
                                 [&](std::uint32_t tag, std::string_view text) { visit(texts_->tagFields(tag), text); });
        }

    private:
        friend class GpsEnvelope;
        Item(std::shared_ptr<const ItemTexts> texts, std::uint32_t index) : texts_(std::move(texts)), index_(index) {}
        std::shared_ptr<const ItemTexts> texts_;
        std::uint32_t index_;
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
    // Reads a document that needs its tree: one with a document type, or with markup inside a
    // field. Yes when it is a well-formed "GPS" document.
    static bool readTree(std::string_view bytes, std::optional<std::string>& result, ItemTexts& texts);
    void keep(std::optional<std::string> result, ItemTexts texts);

    std::optional<std::string> result_;
    std::vector<Item> items_;
};

}  // namespace tracker
