// Installs the program's navigation for every test of the program it is linked into.
#include <gtest/gtest.h>

#include <memory>

#include "app/ScreenNavigation.h"
#include "navigation/Navigation.h"

namespace {

class RealScreens : public ::testing::Environment {
public:
    void SetUp() override { tracker::installNavigation(std::make_shared<tracker::ScreenNavigation>()); }
    void TearDown() override { tracker::installNavigation(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kRealScreens = ::testing::AddGlobalTestEnvironment(new RealScreens);

}  // namespace
