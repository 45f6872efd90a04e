#include <gtest/gtest.h>

#include <string>

#include "standin/StoredStates.h"

namespace tracker::standin {
namespace {

// Each stored state name switches its own switches, from none set and from every one set, and
// leaves the other bits alone.
TEST(StandinStoredStates, EachNameSwitchesItsOwnSwitchesOnly) {
    struct Case {
        const char* name;
        long long fromNone;
        long long fromAll;
    };
    constexpr long long kAll = 0xffffff;
    const Case cases[] = {
        {"ZDKQ", 0x420000, kAll},
        {"ZDGB", 0, kAll & ~0xc20000LL},
        {"DDKQ", 0x40000, kAll},
        {"DDGB", 0, kAll & ~0x40000LL},
        {"YLDY", 0x4, kAll},
        {"YLHF", 0, kAll & ~0x4LL},
        {"JTMSONE", 0x100000, kAll & ~0x200000LL},
        {"JTMSTWO", 0x200000, kAll & ~0x100000LL},
        {"JTGB", 0, kAll & ~0x300000LL},
        {"GZ", 0, kAll},
        {"zdkq", 0, kAll},
        {"", 0, kAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredStates::after(c.name, 0), c.fromNone);
        EXPECT_EQ(StoredStates::after(c.name, kAll), c.fromAll);
    }
    // The device's other switches (ignition, armed, external power) stay as they were.
    EXPECT_EQ(StoredStates::after("ZDGB", 0x420023), 0x23);
    EXPECT_EQ(StoredStates::after("JTMSONE", 0x200021), 0x100021);
}

}  // namespace
}  // namespace tracker::standin
