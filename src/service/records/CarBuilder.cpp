/*
 * Collects a record's field texts as views, then packs them into one Car buffer. put marks the
 * field's bit and remembers the view. build walks the set bits in field order and writes the kept
 * numbers, the end offsets and the characters. Only build reads the viewed characters, so they
 * must stay alive until it returns.
 */
#include "service/records/CarBuilder.h"

#include <bit>
#include <cstring>
#include <limits>

#include "service/records/ShortCopy.h"
#include "service/records/TextNumber.h"

namespace tracker {

namespace {

// Writes an end offset in 1, 2 or 4 bytes, in the machine's byte order, which is the order Car
// reads it back in.
void writeEnd(char* at, std::uint32_t offset, std::size_t width) {
    if (width == 1) {
        *at = static_cast<char>(static_cast<std::uint8_t>(offset));
    } else if (width == 2) {
        const auto narrow = static_cast<std::uint16_t>(offset);
        std::memcpy(at, &narrow, sizeof narrow);
    } else {
        std::memcpy(at, &offset, sizeof offset);
    }
}

}  // namespace

void Car::Builder::put(Field field, std::string_view text) {
    // A field past the enum would need a bit beyond the field bits, so it is dropped.
    if (field >= fieldCount) return;
    mask_ |= bit(field);
    texts_[field] = {text.data(), text.size()};
}

Car Car::Builder::build() const {
    const std::size_t count = std::popcount(mask_);
    if (count == 0) return Car();
    const std::size_t numbers = std::popcount(mask_ & kKeptNumbers);
    std::size_t chars = 0;
    for (std::uint64_t rest = mask_; rest != 0; rest &= rest - 1) chars += texts_[std::countr_zero(rest)].size;
    // The narrowest offsets that reach the end of the texts.
    const std::uint64_t widthCode = chars <= std::numeric_limits<std::uint8_t>::max()    ? 0
                                    : chars <= std::numeric_limits<std::uint16_t>::max() ? 1
                                                                                         : 2;
    // For example, 300 characters exceed 255 but not 65,535, so the code is 1 and each end offset
    // takes 2 bytes.
    const std::size_t width = std::size_t{1} << widthCode;

    Car car;
    car.mask_ = mask_ | widthCode << kWidthShift;
    // For example, sn "A7" with latitude "39.9" makes one kept number and 6 characters, so the
    // buffer is 8 + 2 * 1 + 6 = 16 bytes. The end offsets are 2 and 6, since sn comes before
    // latitude in field order.
    car.data_ = std::make_unique_for_overwrite<char[]>(numbers * sizeof(double) + count * width + chars);
    char* number = car.data_.get();
    char* end = number + numbers * sizeof(double);
    char* out = end + count * width;
    std::uint32_t offset = 0;
    for (std::uint64_t rest = mask_; rest != 0; rest &= rest - 1) {
        const int field = std::countr_zero(rest);
        const std::string_view text(texts_[field].data, texts_[field].size);
        shortCopy(out + offset, text.data(), text.size());
        // End offsets are cumulative, so a field's text runs from the previous end (0 for the
        // first field) to its own end.
        offset += static_cast<std::uint32_t>(text.size());
        writeEnd(end, offset, width);
        end += width;
        // The position number is parsed here once, so later reads skip the text.
        if ((kKeptNumbers >> field) & 1u) {
            const double value = TextNumber::leadingNumberOf(text);
            std::memcpy(number, &value, sizeof value);
            number += sizeof value;
        }
    }
    return car;
}

}  // namespace tracker
