#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "service/records/Car.h"

namespace tracker {

// Some fields of one device as a read or a save gave them; a field that neither gave has none.
class DeviceFields {
public:
    DeviceFields() = default;
    DeviceFields(std::initializer_list<std::pair<Car::Field, std::string>> values);

    // The fields among `which` that `car` holds.
    static DeviceFields of(const Car& car, std::span<const Car::Field> which);
    // The fields among `which` that an answer of `kind` carries, read into `car`: a field the kind
    // reads that the answer left out is the empty text.
    static DeviceFields of(const Car& car, std::span<const Car::Field> which, Car::Answer kind);

    std::optional<std::string> get(Car::Field field) const;
    std::string text(Car::Field field) const { return get(field).value_or(std::string()); }
    // The fields `newer` has take the place of these.
    void over(const DeviceFields& newer);
    void writeInto(Car& car) const;

    bool operator==(const DeviceFields&) const = default;

private:
    void set(Car::Field field, std::string value);

    // In field order, one entry a field.
    std::vector<std::pair<Car::Field, std::string>> values_;
};

}  // namespace tracker
