/*
 * Tests ControllerRegistry, which maps a class name to a factory. create returns a fresh
 * controller of the registered type on each call, or null for an unknown or empty name. names
 * lists what has been registered.
 */
#include "platform/ui/ControllerRegistry.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

class AlarmTab : public ViewController {};
class ReplayTab : public ViewController {};

TEST(ControllerRegistryTest, CreatesANewControllerOfTheRegisteredClass) {
    ControllerRegistry registry;
    registry.registerClass<AlarmTab>("AlarmTab");
    registry.registerClass<ReplayTab>("ReplayTab");

    auto first = registry.create("AlarmTab");
    auto second = registry.create("AlarmTab");
    EXPECT_NE(std::dynamic_pointer_cast<AlarmTab>(first), nullptr);
    // Two creates of the same name give distinct objects, not a cached one.
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.create("ReplayTab")->className(), "ReplayTab");

    EXPECT_EQ(registry.create("NoSuchVC"), nullptr);
    EXPECT_EQ(registry.create(""), nullptr);
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"AlarmTab", "ReplayTab"}));
}

}  // namespace
}  // namespace platform::ui
