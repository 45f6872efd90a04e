/*
 * Tests the pure rules of CommandDelivery on cars built by carWith from field pairs: the delivery
 * mode returned per command method for a model and status, the feedback name polled after a
 * command, and whether a device's channels are stored or it counts as dormant. Each table row
 * streams its model into the failure message.
 */
#include "commands/CommandDelivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../accounts/CarFields.h"

namespace tracker {
namespace {

// judgeIssend returns a mode string per method. For example, an H1 in its 潜伏中 state yields 1 for
// commGZ and 2 for commZD, and a sleeping DU03RE yields 0 and 2.
TEST(CommandDeliveryTest, DeliveryModeByModelStatusAndMethod) {
    struct Case {
        const char* model;
        const char* status;
        std::string workMode;
        std::string other;
    };
    const std::vector<Case> cases = {
        {"ET100", "行驶", "1", "0"},   {"H1", "潜伏中", "1", "2"},       {"DU03RE", "休眠", "0", "2"},
        {"VE03V+", "静止", "0", "0"},  {"ZI06R", "离线", "0", "0"},      {"RI02D", "休眠", "0", "0"},
    };
    for (const auto& c : cases) {
        const Car car = carWith({{Car::model, c.model}, {Car::carstate, c.status}});
        EXPECT_EQ(CommandDelivery::judgeIssend(car, "commGZ"), c.workMode) << c.model;
        EXPECT_EQ(CommandDelivery::judgeIssend(car, "commZD"), c.other) << c.model;
    }
}

// The name depends on model, version, method and subtype together: GT02D with commXM gives
// different names for versions 02 and 06, and GT02D with commZD switches names between subtypes KQ
// and GB.
TEST(CommandDeliveryTest, FeedbackNames) {
    struct Case {
        const char* model;
        const char* version;
        const char* method;
        const char* subtype;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"H1", "", "commCQ", "", "Hone"},
        {"ZE03Dudiz", "", "commZD", "KQ", "XM03DYDJ"},
        {"GT02D", "", "commZD", "KQ", "lmdusf"},
        {"GT02D", "", "commZD", "GB", "lmducf"},
        {"GT02D", "", "commGZ", "", "XM03D"},
        {"ZA03D", "01", "commXM", "SZ", "gt03cxm"},
        {"GT02D", "02", "commXM", "KQ", "gt02cxm"},
        {"GT02D", "06", "commXM", "KQ", "versions03xm"},
        {"GT02D", "", "commCQ", "", "ReStart"},
        {"GT02D", "", "commSOS", "SZ", "setSos"},
        {"GT05", "", "commYL", "DY", "oilgt07"},
        {"KV203", "", "commYL", "DY", "KV203"},
        {"RI02D", "", "commYL", "DY", "RELAY"},
        {"GT02CP", "", "commYL", "DY", "oilgt06"},
        {"GT02D", "", "commDD", "KQ", "lmducf"},
        {"GT02D", "", "commJT", "GB", "offLisn"},
    };
    for (const auto& c : cases) {
        const Car car = carWith({{Car::model, c.model}, {Car::version, c.version}});
        EXPECT_EQ(CommandDelivery::feedbackName(car, c.method, c.subtype), c.name) << c.model << " " << c.method;
    }
}

// GT06C qualifies for channel storing by version (06 yes, 05 no), while DU03RE qualifies with no
// version at all.
TEST(CommandDeliveryTest, ChannelStoreCondition) {
    EXPECT_TRUE(CommandDelivery::meetsChannelStoreCondition(carWith({{Car::model, "GT06C"}, {Car::version, "06"}})));
    EXPECT_FALSE(CommandDelivery::meetsChannelStoreCondition(carWith({{Car::model, "GT06C"}, {Car::version, "05"}})));
    EXPECT_TRUE(CommandDelivery::meetsChannelStoreCondition(carWith({{Car::model, "DU03RE"}})));
    EXPECT_FALSE(CommandDelivery::meetsChannelStoreCondition(carWith({{Car::model, "908"}, {Car::version, "09"}})));
    EXPECT_TRUE(CommandDelivery::isDormant(carWith({{Car::carstate, "潜伏未定位"}})));
    EXPECT_FALSE(CommandDelivery::isDormant(carWith({{Car::carstate, "静止"}})));
}

}  // namespace
}  // namespace tracker
