#include "service/records/GpsEnvelope.h"

#include <libxml/tree.h>

#include <variant>

namespace tracker {

namespace {

bool isNamed(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

}  // namespace

std::string_view GpsEnvelope::elementText(platform::xml::XmlNode element, std::string& scratch) {
    const xmlNode* node = element.raw();
    if (node == nullptr || node->children == nullptr) return {};
    const xmlNode* only = node->children;
    if (only->next == nullptr && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE)) {
        return only->content == nullptr ? std::string_view{}
                                        : std::string_view(reinterpret_cast<const char*>(only->content));
    }
    scratch = element.text();
    return scratch;
}

std::optional<std::string> GpsEnvelope::Item::text(std::string_view tag) const {
    for (xmlNode* child = node_.raw()->children; child != nullptr; child = child->next) {
        if (isNamed(child, tag)) {
            std::string scratch;
            return std::string(elementText(platform::xml::XmlNode(child), scratch));
        }
    }
    return std::nullopt;
}

GpsEnvelope GpsEnvelope::parse(std::string_view bytes) {
    GpsEnvelope envelope;
    auto parsed = platform::xml::XmlDocument::parse(bytes);
    auto* document = std::get_if<platform::xml::XmlDocument>(&parsed);
    if (document == nullptr) return envelope;
    auto shared = std::make_shared<const platform::xml::XmlDocument>(std::move(*document));
    const xmlNode* root = shared->root().raw();
    if (root == nullptr || !isNamed(root, "GPS")) return envelope;

    std::size_t itemCount = 0;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) itemCount += isNamed(child, "item");
    envelope.items_.reserve(itemCount);
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (!envelope.result_ && isNamed(child, "result")) {
            std::string scratch;
            envelope.result_ = std::string(elementText(platform::xml::XmlNode(child), scratch));
        } else if (isNamed(child, "item")) {
            envelope.items_.push_back(Item(shared, platform::xml::XmlNode(child)));
        }
    }
    return envelope;
}

}  // namespace tracker
