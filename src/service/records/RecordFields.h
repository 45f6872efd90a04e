#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/XmlDocument.h"

#include "service/records/Car.h"
#include "service/records/MoveDevice.h"
#include "service/records/User.h"
#include "service/records/WeiLan.h"

namespace tracker {

// Filling records from answer elements. `set` takes a text field by the field's name, for
// elements whose children are named after the fields; a name that is no field sets nothing.
class RecordFields {
public:
    static bool set(Car& record, std::string_view name, std::string text);
    static bool set(WeiLan& record, std::string_view name, std::string text);
    static bool set(MoveDevice& record, std::string_view name, std::string text);
    static bool set(User& record, std::string_view name, std::string text);

    // Records of the SOAP answers, read by their answer tags; a tag that is missing reads as no
    // value, and no element gives an empty record.
    // A geofence from its "Terminal" element: the tag "typ" fills `type`.
    static std::shared_ptr<WeiLan> weiLanWithElement(platform::xml::XmlNode terminal);
    // A sub-account from its "vip" element: "vname" and "vid".
    static std::shared_ptr<MoveDevice> moveDeviceWithElement(platform::xml::XmlNode vip);
    // The complete text of the element's first child named `tag`.
    static std::optional<std::string> tagText(platform::xml::XmlNode element, std::string_view tag);
};

}  // namespace tracker
