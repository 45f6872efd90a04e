/*
 * Parses the bytes as XML, requires a <plist> root, and converts its first child element into a
 * PlistValue tree by recursing through arrays and dictionaries.
 */
#include "platform/xml/PlistValue.h"

#include <variant>

#include "platform/xml/XmlDocument.h"

namespace platform::xml {

// Builds values from the elements of a parsed document.
class PlistReader {
public:
    static PlistValue value(const XmlNode& node) {
        PlistValue out;
        const std::string_view name = node.name();
        if (name == "array") {
            out.kind_ = PlistValue::Kind::Array;
            // Only element children are visited, so text between items is ignored.
            for (const auto& child : node.children()) out.items_.push_back(value(child));
        } else if (name == "dict") {
            out.kind_ = PlistValue::Kind::Dictionary;
            // Keys and values alternate; a key without a value is dropped.
            std::optional<std::string> key;
            for (const auto& child : node.children()) {
                // A key that arrives while another waits becomes that key's value:
                // <key>a</key><key>b</key><string>c</string> maps a to the text b and drops c.
                if (child.name() == "key" && !key) {
                    key = child.text();
                } else if (key) {
                    out.entries_.emplace_back(std::move(*key), value(child));
                    key.reset();
                }
            }
        } else {
            // Every other element, such as integer or true, becomes a text of its content; an
            // empty element gives an empty text.
            out.text_ = node.text();
        }
        return out;
    }
};

std::optional<PlistValue> PlistValue::parse(std::string_view bytes) {
    auto parsed = XmlDocument::parse(bytes);
    auto* document = std::get_if<XmlDocument>(&parsed);
    if (!document) return std::nullopt;
    const XmlNode root = document->root();
    if (!root || root.name() != "plist") return std::nullopt;
    // Only the first element inside <plist> is read.
    const XmlNode top = root.firstChild();
    if (!top) return std::nullopt;
    return PlistReader::value(top);
}

const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [name, value] : entries_) {
        if (name == key) return &value;
    }
    return nullptr;
}

}  // namespace platform::xml
