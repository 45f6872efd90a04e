/*
 * Finds a heading's sector by scanning seven inclusive ranges in order; anything outside them, 400
 * for example, falls to "ZB".
 */
#include "shared/HeadingSector.h"

#include <array>

namespace tracker {

namespace {

struct Sector {
    long long first;
    long long last;
    std::string_view name;
};

// The ranges meet without gaps (67 then 68, and so on), so every heading from 23 to 337 matches
// exactly one.
constexpr std::array<Sector, 7> kSectors{{
    {23, 67, "DB"},
    {68, 112, "ZD"},
    {113, 157, "DN"},
    {158, 202, "ZN"},
    {203, 247, "XN"},
    {248, 292, "ZX"},
    {293, 337, "XB"},
}};

}  // namespace

std::string_view HeadingSector::sector(long long degrees) {
    for (const auto& s : kSectors) {
        if (degrees >= s.first && degrees <= s.last) return s.name;
    }
    return "ZB";
}

std::string HeadingSector::imageName(std::string_view prefix, long long degrees) {
    std::string name(prefix);
    name += '_';
    name += sector(degrees);
    name += ".png";
    return name;
}

}  // namespace tracker
