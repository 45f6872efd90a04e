#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/records/Car.h"

namespace tracker {

// Gathers a record's texts, then lays them out in one buffer allocated at its final size.
class Car::Builder {
public:
    bool has(Field field) const { return (mask_ >> field) & 1u; }
    // Gives `field` this text in place of any it had. The characters must outlive build().
    void put(Field field, std::string_view text);
    void remove(Field field) { mask_ &= ~bit(field); }
    Car build() const;

private:
    struct Text {
        const char* data;
        std::size_t size;
    };
    std::uint64_t mask_ = 0;
    std::array<Text, fieldCount> texts_;  // only the fields in mask_ are ever read
};

}  // namespace tracker
