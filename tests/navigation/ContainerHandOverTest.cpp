/*
 * Checks that ContainerHandOver::of takes its values from the tab bar controller holding a view
 * controller when that controller is a DeviceContainer, and gives no car otherwise.
 */
#include "navigation/ContainerHandOver.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

namespace tracker {
namespace {

class FakeContainer : public platform::ui::TabBarController, public DeviceContainer {
public:
    // Fixed values, so every field read through a tab can be matched to its source.
    ContainerHandOver handOver() const override { return {car, {car}, "u7", 2}; }
    std::shared_ptr<Car> car = std::make_shared<Car>();
};

TEST(ContainerHandOverTest, ATabReadsItsDeviceContainerAndNothingElse) {
    auto container = std::make_shared<FakeContainer>();
    auto tab = std::make_shared<platform::ui::ViewController>();
    container->setViewControllers({tab});
    const auto inside = ContainerHandOver::of(*tab);
    EXPECT_EQ(inside.car, container->car);
    EXPECT_EQ(inside.homeList.size(), 1u);
    EXPECT_EQ(inside.userID1, "u7");
    EXPECT_EQ(inside.homeOrlogin, 2);

    auto plain = std::make_shared<platform::ui::TabBarController>();
    auto other = std::make_shared<platform::ui::ViewController>();
    plain->setViewControllers({other});
    // A plain tab bar container and having no container at all both yield an empty car.
    EXPECT_FALSE(ContainerHandOver::of(*other).car);
    EXPECT_FALSE(ContainerHandOver::of(*std::make_shared<platform::ui::ViewController>()).car);
}

}  // namespace
}  // namespace tracker
