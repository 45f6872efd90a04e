#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/soap/ASIServiceArgs.h"

namespace tracker {

// Writes SOAP 1.1 envelopes as text for the direct SOAP client: no header element, a line break
// after the XML declaration and after the envelope's start tag. "%@" marks where content goes.
class SoapHelper {
public:
    static constexpr std::string_view kPlaceholder = "%@";

    static std::string defaultSoapMesage();
    // The method element in the service namespace, holding the placeholder for its parameters.
    static std::string methodSoapMessage(std::string_view methodName);
    static std::string nameSpaceSoapMessage(std::string_view nameSpace, std::string_view methodName);
    // The parameter elements (values XML-escaped) in place of the placeholder; none for no list.
    static std::string arrayToDefaultSoapMessage(const std::optional<SoapParams>& params, std::string_view methodName);
    static std::string arrayToNameSpaceSoapMessage(std::string_view nameSpace, const std::optional<SoapParams>& params,
                                                   std::string_view methodName);
};

}  // namespace tracker
