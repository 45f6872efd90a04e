// Starts every test of the program it is linked into with no shared record and no change of the user's.
#include <gtest/gtest.h>

#include "service/ledger/ChangeLedger.h"
#include "shared/SharedRecords.h"

namespace {

// What one test's screens took of a device, or left waiting to be saved, is no other test's.
class FreshRecords : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { forget(); }
    void OnTestEnd(const ::testing::TestInfo&) override { forget(); }

private:
    static void forget() {
        tracker::SharedRecords::reset();
        tracker::ChangeLedger::reset();
    }
};

[[maybe_unused]] const bool kFreshRecords = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRecords);
    return true;
}();

}  // namespace
