#include "service/records/CarBuilder.h"

#include <bit>
#include <cstring>
#include <limits>

#include "service/records/TextNumber.h"

namespace tracker {

void Car::Builder::put(Field field, std::string_view text) {
    if (field >= fieldCount) return;
    mask_ |= bit(field);
    texts_[field] = {text.data(), text.size()};
}

Car Car::Builder::build() const {
    const std::size_t count = std::popcount(mask_);
    const std::size_t numbers = std::popcount(mask_ & kKeptNumbers);
    std::size_t chars = 0;
    for (std::uint64_t rest = mask_; rest != 0; rest &= rest - 1) chars += texts_[std::countr_zero(rest)].size;
    const bool wide = chars > std::numeric_limits<std::uint16_t>::max();
    const std::size_t width = wide ? 4 : 2;

    Car car;
    car.mask_ = mask_ | (wide ? kWideEnds : 0);
    car.data_.assign(count * width + numbers * sizeof(double) + chars, '\0');
    char* end = car.data_.data();
    char* number = end + count * width;
    char* out = number + numbers * sizeof(double);
    std::uint32_t offset = 0;
    for (std::uint64_t rest = mask_; rest != 0; rest &= rest - 1) {
        const int field = std::countr_zero(rest);
        const std::string_view text(texts_[field].data, texts_[field].size);
        if (!text.empty()) std::memcpy(out + offset, text.data(), text.size());
        offset += static_cast<std::uint32_t>(text.size());
        if (wide) {
            std::memcpy(end, &offset, sizeof offset);
        } else {
            const auto narrow = static_cast<std::uint16_t>(offset);
            std::memcpy(end, &narrow, sizeof narrow);
        }
        end += width;
        if ((kKeptNumbers >> field) & 1u) {
            const double value = TextNumber::leadingNumber(text);
            std::memcpy(number, &value, sizeof value);
            number += sizeof value;
        }
    }
    return car;
}

}  // namespace tracker
