// Starts every test of the program it is linked into with no shared record.
#include <gtest/gtest.h>

#include "shared/SharedRecords.h"

namespace {

// What one test's screens took of a device, or left waiting to be saved, is no other test's.
class FreshRecords : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { tracker::SharedRecords::reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { tracker::SharedRecords::reset(); }
};

[[maybe_unused]] const bool kFreshRecords = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRecords);
    return true;
}();

}  // namespace
