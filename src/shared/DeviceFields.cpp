/*
 * Holds some fields of a device in a vector sorted by field and moves them between Car records: of
 * reads chosen fields from a car, over lays a newer set on top, and writeInto copies them back.
 * set keeps the order, which the defaulted equality relies on.
 */
#include "shared/DeviceFields.h"

#include <algorithm>

namespace tracker {

DeviceFields::DeviceFields(std::initializer_list<std::pair<Car::Field, std::string>> values) {
    for (const auto& [field, value] : values) set(field, value);
}

DeviceFields DeviceFields::of(const Car& car, std::span<const Car::Field> which) {
    DeviceFields fields;
    for (const Car::Field field : which) {
        // A field the car holds no value for is left out rather than stored as empty.
        if (auto value = car.get(field)) fields.set(field, std::move(*value));
    }
    return fields;
}

DeviceFields DeviceFields::of(const Car& car, std::span<const Car::Field> which, Car::Answer kind) {
    DeviceFields fields;
    const auto read = Car::tagMap(kind);
    for (const Car::Field field : which) {
        // Whether the kind's tag map names the field; a carried field missing from the car becomes
        // the empty text.
        const bool carried = std::any_of(read.begin(), read.end(), [field](const auto& tag) { return tag.field == field; });
        if (carried) fields.set(field, car.get(field).value_or(std::string()));
    }
    return fields;
}

std::optional<std::string> DeviceFields::get(Car::Field field) const {
    const auto found = std::find_if(values_.begin(), values_.end(), [field](const auto& entry) { return entry.first == field; });
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void DeviceFields::over(const DeviceFields& newer) {
    for (const auto& [field, value] : newer.values_) set(field, value);
}

void DeviceFields::writeInto(Car& car) const {
    for (const auto& [field, value] : values_) car.set(field, value);
}

void DeviceFields::set(Car::Field field, std::string value) {
    // Sorted insert by binary search: an existing field is overwritten, so no field ever appears
    // twice.
    const auto at = std::lower_bound(values_.begin(), values_.end(), field,
                                     [](const auto& entry, Car::Field wanted) { return entry.first < wanted; });
    if (at != values_.end() && at->first == field) {
        at->second = std::move(value);
    } else {
        values_.insert(at, {field, std::move(value)});
    }
}

}  // namespace tracker
