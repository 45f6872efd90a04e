/*
 * Fills the records' text fields by name from tables that pair a field name with a pointer to the
 * member it fills, and builds geofence and sub-account records from SOAP answer elements by
 * reading the first child of each listed tag. The `set` overloads scan a table in order and move
 * the text into the first matching member; Car alone finds its fields through its own fieldNamed.
 * The element readers assign every listed field, so a tag that is absent leaves its field without
 * a value.
 */
#include "service/records/RecordFields.h"

#include <optional>
#include <utility>

namespace tracker {

namespace {

// One table row: a name and the optional text member of Record that it fills, reached through
// `record.*field`.
template <class Record>
struct NamedField {
    std::string_view name;
    std::optional<std::string> Record::*field;
};

// Linear scan in table order; the first row whose name equals `name` wins. The text is moved only
// on a match, so on false the record is unchanged.
template <class Record, std::size_t N>
bool setNamed(const NamedField<Record> (&fields)[N], Record& record, std::string_view name, std::string text) {
    for (const auto& entry : fields) {
        if (entry.name == name) {
            record.*entry.field = std::move(text);
            return true;
        }
    }
    return false;
}

// Sixteen rows, one per WeiLan field, each under the member's own name.
const NamedField<WeiLan> weiLanFields[] = {
    {"lon", &WeiLan::lon},       {"lat", &WeiLan::lat},         {"blng", &WeiLan::blng},
    {"blng1", &WeiLan::blng1},   {"blat", &WeiLan::blat},       {"blat1", &WeiLan::blat1},
    {"rad", &WeiLan::rad},       {"aco", &WeiLan::aco},         {"tel", &WeiLan::tel},
    {"tname", &WeiLan::tname},   {"vip_id", &WeiLan::vip_id},   {"t_id", &WeiLan::t_id},
    {"email", &WeiLan::email},   {"type", &WeiLan::type},       {"longitude", &WeiLan::longitude},
    {"latitude", &WeiLan::latitude},
};

// The geofence's answer tags, which differ from its field names in "typ" alone.
const NamedField<WeiLan> weiLanTags[] = {
    {"lon", &WeiLan::lon},     {"lat", &WeiLan::lat},       {"blng", &WeiLan::blng},
    {"blng1", &WeiLan::blng1}, {"blat", &WeiLan::blat},     {"blat1", &WeiLan::blat1},
    {"rad", &WeiLan::rad},     {"aco", &WeiLan::aco},       {"tel", &WeiLan::tel},
    {"tname", &WeiLan::tname}, {"vip_id", &WeiLan::vip_id}, {"t_id", &WeiLan::t_id},
    {"email", &WeiLan::email}, {"typ", &WeiLan::type},
};

const NamedField<MoveDevice> moveDeviceFields[] = {
    {"accoutName", &MoveDevice::accoutName},
    {"vipID", &MoveDevice::vipID},
};

const NamedField<User> userFields[] = {
    {"result", &User::result}, {"userID", &User::userID},       {"userDomain", &User::userDomain},
    {"rid", &User::rid},       {"Permision", &User::Permision},
};

}  // namespace

bool RecordFields::set(Car& record, std::string_view name, std::string text) {
    const auto field = Car::fieldNamed(name);
    if (!field) return false;
    record.set(*field, std::move(text));
    return true;
}

bool RecordFields::set(WeiLan& record, std::string_view name, std::string text) {
    return setNamed(weiLanFields, record, name, std::move(text));
}

bool RecordFields::set(MoveDevice& record, std::string_view name, std::string text) {
    return setNamed(moveDeviceFields, record, name, std::move(text));
}

bool RecordFields::set(User& record, std::string_view name, std::string text) {
    return setNamed(userFields, record, name, std::move(text));
}

std::shared_ptr<WeiLan> RecordFields::weiLanWithElement(platform::xml::XmlNode terminal) {
    auto fence = std::make_shared<WeiLan>();
    // The tag table has fourteen rows and none for `longitude` or `latitude`, so those two stay
    // without a value on this route.
    for (const auto& [tag, field] : weiLanTags) (*fence).*field = tagText(terminal, tag);
    return fence;
}

std::shared_ptr<MoveDevice> RecordFields::moveDeviceWithElement(platform::xml::XmlNode vip) {
    auto device = std::make_shared<MoveDevice>();
    device->accoutName = tagText(vip, "vname");
    device->vipID = tagText(vip, "vid");
    return device;
}

std::optional<std::string> RecordFields::tagText(platform::xml::XmlNode element, std::string_view tag) {
    const platform::xml::XmlNode child = element.firstChild(tag);
    if (!child) return std::nullopt;
    return child.text();
}

}  // namespace tracker
