#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../accounts/CarFields.h"
#include "shared/DeviceList.h"
#include "shared/SharedRecords.h"

namespace tracker {
namespace {

constexpr const char* kRepeated = "868120001000003";
constexpr const char* kOnce = "868120001000004";

class DeviceListTest : public ::testing::Test {
protected:
    DeviceListTest() { SharedRecords::reset(); }
    ~DeviceListTest() override { SharedRecords::reset(); }

    // Rows of (sn, name); an empty sn is a row without a number.
    static std::vector<std::shared_ptr<Car>> rows(const std::vector<std::pair<std::string, std::string>>& of) {
        std::vector<std::shared_ptr<Car>> list;
        for (const auto& [sn, name] : of) {
            CarFields fields{{Car::tName, name}};
            if (!sn.empty()) fields.emplace_back(Car::sn, sn);
            list.push_back(std::make_shared<Car>(carWith(fields)));
        }
        return list;
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<Car>>& list) {
        std::vector<std::string> out;
        for (const auto& row : list) out.push_back(row->get(Car::tName).value_or("-"));
        return out;
    }
};

// A list that names a device three times under names that differ, between a device named once and
// two rows without a number, read from an answer or handed over. The device keeps its last row,
// every row of it shows that row already when its watchers hear, once, and rows without a number
// share nothing. The same list again moves nothing.
TEST_F(DeviceListTest, ADeviceListedAgainKeepsItsLastRowOnEveryRowAndIsToldOnce) {
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "handed over" : "read");
        SharedRecords::reset();
        const auto list = rows({{kRepeated, "甲"}, {kOnce, "乙"}, {kRepeated, "丙"}, {"", "丁"}, {kRepeated, "戊"}, {"", "己"}});
        auto put = [&] { return handed ? DeviceList::hold(list) : DeviceList::read(list, recordTicket(), Car::Answer::list); };
        int repeatedHeard = 0;
        int onceHeard = 0;
        std::vector<std::string> shownWhenHeard;
        auto repeated = SharedRecords::device(kRepeated)->watch([&] {
            ++repeatedHeard;
            shownWhenHeard = names(list);
        });
        auto once = SharedRecords::device(kOnce)->watch([&] { ++onceHeard; });

        const auto devices = put();
        const std::vector<std::string> shown{"戊", "乙", "戊", "丁", "戊", "己"};
        EXPECT_EQ(names(list), shown);
        EXPECT_EQ(shownWhenHeard, shown);
        EXPECT_EQ(repeatedHeard, 1);
        EXPECT_EQ(onceHeard, 1);
        EXPECT_EQ(SharedRecords::device(kRepeated)->info().value().get(Car::tName), "戊");
        ASSERT_EQ(devices.size(), 4u);
        EXPECT_EQ(devices[0].device, SharedRecords::device(kRepeated));
        EXPECT_EQ(devices[0].places, (std::vector<std::size_t>{0, 2, 4}));
        EXPECT_EQ(devices[1].places, (std::vector<std::size_t>{1}));
        EXPECT_EQ(devices[2].places, (std::vector<std::size_t>{3}));
        EXPECT_NE(devices[2].device, devices[3].device);

        put();
        EXPECT_EQ(repeatedHeard, 1);
        EXPECT_EQ(onceHeard, 1);
    }
}

// The user's rename on its way stands on every row of the device over a list asked before it.
TEST_F(DeviceListTest, ARenameOnItsWayStandsOnEveryRowOfTheDevice) {
    const RecordTicket asked = recordTicket();
    // The save that carries a rename holds its record.
    const auto renamed = SharedRecords::device(kRepeated);
    renamed->info().change({{Car::tName, "改"}});
    const auto list = rows({{kRepeated, "甲"}, {kRepeated, "乙"}});
    DeviceList::read(list, asked, Car::Answer::list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"改", "改"}));
}

}  // namespace
}  // namespace tracker
