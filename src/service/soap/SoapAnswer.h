#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "service/soap/XmlNode.h"
#include "service/soap/XmlParseHelper.h"

namespace tracker {

// How both SOAP answer wrappers read an answer, whichever way they learn its namespace and method.
class SoapAnswer {
public:
    // `xmlString` without any occurrence of `xmlnsAttr`, taken left to right; unchanged for an
    // empty attribute.
    static std::string filterXml(std::string_view xmlString, std::string_view xmlnsAttr);
    // The method name followed by "Result"; empty for no method.
    static std::string searchName(std::string_view methodName);
    // "//" and the search name; empty for an empty one.
    static std::string xpath(std::string_view searchName);
    // Gives `parser` the filtered text and copies the first element the query selects; none for
    // an empty text.
    static std::shared_ptr<XmlNode> methodNode(XmlParseHelper& parser, const std::string& filterXml,
                                               const std::string& xpath);
    // The node's text read as JSON; none without a node, with an empty text, or when the text is
    // no JSON.
    static std::optional<nlohmann::json> json(const std::shared_ptr<XmlNode>& methodNode);
};

}  // namespace tracker
