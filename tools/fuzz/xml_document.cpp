// Feeds arbitrary bytes to the XML reader and exercises everything a parser of the service's
// answers does with the result.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/xml/XmlDocument.h"

namespace {

// Walks the whole tree through the node handles, reading what the answer parsers read.
size_t walk(platform::xml::XmlNode node, int depth) {
    size_t total = 0;
    for (auto child = node.firstChildNode(); child; child = child.nextSiblingNode()) {
        total += child.name().size() + child.qualifiedName().size() + child.prefix().size();
        total += child.attributes().size();
        if (child.isElement() && depth < 64) total += walk(child, depth + 1);
    }
    for (auto child : node.children()) {
        total += child.parent() == node ? 1 : 0;
        total += child.firstChild(child.name()) ? 1 : 0;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = platform::xml::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    auto* doc = std::get_if<platform::xml::XmlDocument>(&result);
    if (!doc) return 0;
    auto root = doc->root();
    size_t total = walk(root, 0) + root.text().size() + root.outerXml().size();
    for (auto node : doc->xpath("/GPS/item")) total += node.firstChild("vid").text().size();
    for (auto node : doc->xpath("//selTerResult")) total += node.text().size();
    for (auto node : doc->xpath("//soap:Body/*", {{"soap", "http://schemas.xmlsoap.org/soap/envelope/"}})) {
        total += node.children().size();
    }
    for (auto node : doc->xpath("//@*")) total += node.text().size();
    return total == static_cast<size_t>(-1) ? 1 : 0;
}
