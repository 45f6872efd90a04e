/*
 * Maps command state names to the state bits each sets and clears, and applies one to a device's
 * state value. stored finds the name in the table, ORs in its set bits, then masks out its cleared
 * bits.
 */
#include "service/records/CommandStates.h"

#include <algorithm>
#include <array>

namespace tracker {

namespace {

struct StateBits {
    std::string_view name;
    long long set;
    long long cleared;
};

constexpr long long kVibration = 0x20000 | 0x400000 | 0x800000;
constexpr long long kOwnerListens = 0x100000;
constexpr long long kAnyoneListens = 0x200000;

constexpr std::array<StateBits, 9> kStates = {{
    {"ZDKQ", 0x20000 | 0x400000, 0},
    {"ZDGB", 0, kVibration},
    {"DDKQ", 0x40000, 0},
    {"DDGB", 0, 0x40000},
    {"YLDY", 0x4, 0},
    {"YLHF", 0, 0x4},
    {"JTMSONE", kOwnerListens, kAnyoneListens},
    {"JTMSTWO", kAnyoneListens, kOwnerListens},
    {"JTGB", 0, kOwnerListens | kAnyoneListens},
}};

}  // namespace

long long CommandStates::stored(std::string_view name, long long stat) {
    const auto state = std::find_if(kStates.begin(), kStates.end(), [&](const StateBits& s) { return s.name == name; });
    if (state == kStates.end()) return stat;
    // For example, JTMSONE applied to 0x200000 gives 0x100000, because it clears the other listen
    // bit.
    return (stat | state->set) & ~state->cleared;
}

}  // namespace tracker
