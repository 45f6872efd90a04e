/*
 * Reads a SOAP answer in order: filterXml strips a namespace attribute so plain names can match,
 * searchName and xpath turn "UserLogin" into "//UserLoginResult", methodNode loads the text into
 * the caller's parser and copies the selected node, and json reads that node's text.
 */
#include "service/soap/SoapAnswer.h"

namespace tracker {

std::string SoapAnswer::filterXml(std::string_view xmlString, std::string_view xmlnsAttr) {
    if (xmlnsAttr.empty()) return std::string(xmlString);
    std::string filtered;
    filtered.reserve(xmlString.size());
    std::size_t from = 0;
    // Each search restarts after the removed text, so removing ' xmlns="n"' turns '<a xmlns="n"><b
    // xmlns="n"/></a>' into '<a><b/></a>'.
    for (std::size_t at = xmlString.find(xmlnsAttr); at != std::string_view::npos;
         at = xmlString.find(xmlnsAttr, from)) {
        filtered.append(xmlString, from, at - from);
        from = at + xmlnsAttr.size();
    }
    filtered.append(xmlString, from);
    return filtered;
}

std::string SoapAnswer::searchName(std::string_view methodName) {
    return methodName.empty() ? "" : std::string(methodName) + "Result";
}

std::string SoapAnswer::xpath(std::string_view searchName) {
    return searchName.empty() ? "" : "//" + std::string(searchName);
}

std::shared_ptr<XmlNode> SoapAnswer::methodNode(XmlParseHelper& parser, const std::string& filterXml,
                                                const std::string& xpath) {
    // Returning here skips setDataSource, so the parser keeps its earlier source.
    if (filterXml.empty()) return nullptr;
    parser.setDataSource(filterXml);
    return parser.soapXmlSelectSingleNode(xpath);
}

std::optional<nlohmann::json> SoapAnswer::json(const std::shared_ptr<XmlNode>& methodNode) {
    if (!methodNode || methodNode->InnerText().empty()) return std::nullopt;
    // With exceptions off, non-JSON text gives a discarded value rather than a throw.
    auto value = nlohmann::json::parse(methodNode->InnerText(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace tracker
