#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "accounts/HomeCustomCell.h"
#include "accounts/QZTDeviceListSecondCellTableViewCell.h"

namespace tracker {
namespace {

struct RowCase {
    const char* name;
    std::string model;
    std::optional<std::string> carstate;
    std::optional<std::string> addr;
    std::optional<std::string> carImg;
    std::optional<std::string> stoptime;
    std::optional<std::string> lbs;
    std::optional<std::string> icon;
    std::string site;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

Car carOf(const RowCase& c) {
    Car car;
    car.set(Car::tName, "粤B12345");
    car.set(Car::gpstime, "2026-12-12 08:00:00");
    car.set(Car::model, c.model);
    car.set(Car::carstate, c.carstate);
    car.set(Car::addr, c.addr);
    car.set(Car::carImg, c.carImg);
    car.set(Car::stoptime, c.stoptime);
    car.set(Car::LBS, c.lbs);
    return car;
}

class HomeCustomCellRule : public testing::TestWithParam<RowCase> {};

TEST_P(HomeCustomCellRule, FillsIconAndSiteLine) {
    HomeCustomCell cell;
    cell.setCar(carOf(GetParam()));
    EXPECT_EQ(cell.carImg()->image(), GetParam().icon);
    EXPECT_EQ(cell.siteLab()->text(), GetParam().site);
    EXPECT_EQ(cell.numberLab()->text(), "粤B12345");
    EXPECT_EQ(cell.dateLab()->text(), "2026-12-12 08:00:00");
    EXPECT_EQ(cell.accessoryType(), platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
}

const auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    ByGroup, HomeCustomCellRule,
    testing::Values(
        // Sleep-type models take the status icon; their site line is a status text or the address.
        RowCase{"SleepNoAddress", "VE03V+", "在线", none, none, "0", none, "10s2.png", "查询中"},
        RowCase{"SleepWithAddress", "H1", "行驶", "深圳市南山区", none, "0", none, "10s1.png", "深圳市南山区"},
        RowCase{"SleepStatusText", "DU03RE", "离线未定位", "深圳", none, none, none, "lx.png", "离线未定位"},
        // Other models: the icon set follows carImg, the motion follows stoptime, LBS wins.
        RowCase{"RunAt120", "GT06", "在线", "地址", "104.png", "120", none, "103_run_ZD.png", "地址"},
        RowCase{"StillAt121", "GT06", "在线", "地址", "104.png", "121", none, "103_still_ZD.png", "地址"},
        RowCase{"RunWithLbs", "GT06", "在线", "地址", "104.png", "120", "1", "基站.png", "地址"},
        RowCase{"StillWithLbs", "GT06", "在线", "地址", "103.png", "121", "1", "基站.png", "地址"},
        RowCase{"Set105", "GT06", "在线", "地址", "105.png", "5", none, "105_run.png", "地址"},
        RowCase{"OfflineGray", "GT06", "离线", "地址", "x.png", "5", "1", "grayRightCar@2x.png", "地址"},
        RowCase{"OfflineSleepingRed", "GT06", "离线休眠", "地址", none, "5", "1", "redRigthCar@2x.png", "地址"},
        RowCase{"NegativeStopNoIcon", "GT06", "在线", "地址", none, "-1", none, none, "地址"},
        RowCase{"NegativeStopLbs", "GT06", "在线", "地址", none, "-1", "1", "基站.png", "地址"},
        RowCase{"ElectricNameIsOther", "ZU02REDAR", "在线", none, none, "0", none, "greenRightCar@2x.png", "查询中"},
        RowCase{"OtherExpired", "GT06", "设备已过期", "地址", "105.png", "0", "1", "105_leaved.png", "设备已过期"},
        RowCase{"OtherNoFix", "GT06", "在线未定位", "地址", "103.png", "0", none, "103_still_ZD.png", "在线未定位"},
        RowCase{"OtherNoFixLbs", "GT06", "电压不符", "地址", none, "0", "1", "基站.png", "电压不符"},
        // GT03A group: always the 105 set, no icon where the others have a still one.
        RowCase{"GT03AOfflineSleeping", "GT03A", "离线休眠", "地址", none, "0", none, none, "地址"},
        RowCase{"GT03ALurking", "ZA03D", "潜伏未定位", "地址", none, "0", none, none, "潜伏未定位"},
        RowCase{"GT03ALurkingLbs", "GT03A", "潜伏未定位", "地址", none, "0", "1", "基站.png", "潜伏未定位"},
        RowCase{"GT03ANeverOnline", "GT03A", "待机未上线", "地址", "103.png", "0", none, "105_leaved.png",
                "待机未上线"},
        RowCase{"GT03ANegativeStop", "GT03A", "在线", "地址", "103.png", "-5", none, "105_still.png", "地址"},
        // ET100 group: the 103 set; its leaved and voltage cases read the address and write no site line.
        RowCase{"ET100AddressNeverOnline", "ET100", "行驶", "待机未上线", none, "0", none, "103_leaved_ZD.png", ""},
        RowCase{"ET100AddressVoltage", "GT05C", "在线", "电压不符", none, "0", none, "103_still_ZD.png", ""},
        RowCase{"ET100NoFixLbs", "RI02D电动车", "离线未定位", "地址", none, "0", "1", "基站.png", ""},
        // Those texts in the status alone are no status case: the row falls through to the motion rule.
        RowCase{"ET100StatusExpired", "ET100", "设备已过期", "地址", none, "10", none, "103_run_ZD.png", "地址"},
        RowCase{"ET100StatusVoltageLbs", "GT02D电动车", "电压不符", "地址", none, "10", "1", "基站.png", "地址"},
        RowCase{"ET100NegativeStop", "GT05C", "在线", "地址", none, "-1", none, "103_still_ZD.png", "地址"},
        // carImg does not pick the set of either group.
        RowCase{"ET100Img105", "ET100", "在线", "地址", "105.png", "0", none, "103_run_ZD.png", "地址"},
        RowCase{"ET100Img105Leaved", "GT05C", "在线", "设备已过期", "105.png", "0", none, "103_leaved_ZD.png", ""},
        RowCase{"GT03AImg104", "GT03A", "在线", "地址", "104.png", "0", none, "105_run.png", "地址"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HomeCustomCell, ReusedRowKeepsNothingOfTheEarlierDevice) {
    HomeCustomCell cell;
    RowCase first{"", "GT06", "在线", "深圳", "105.png", "0", none, none, ""};
    cell.setCar(carOf(first));
    ASSERT_EQ(cell.carImg()->image(), "105_run.png");

    // An ET100 in its leaved case sets an icon but no site line; one with a negative stop time
    // among the other models sets no icon.
    Car second = carOf({"", "ET100", "行驶", "待机未上线", none, "0", none, none, ""});
    second.set(Car::tName, std::nullopt);
    cell.setCar(second);
    EXPECT_EQ(cell.siteLab()->text(), "");
    EXPECT_EQ(cell.numberLab()->text(), "");

    cell.setCar(carOf({"", "GT06", "在线", "深圳", none, "-1", none, none, ""}));
    EXPECT_EQ(cell.carImg()->image(), std::nullopt);
}

TEST(QZTDeviceListSecondCellTableViewCell, KeepsTheRowLayoutAndAddsAWarningImageNearTheRightEdge) {
    using platform::ui::Rect;
    QZTDeviceListSecondCellTableViewCell cell;
    const auto helvetica = platform::ui::Font::named("Helvetica", 14);
    EXPECT_EQ(cell.carImg()->frame(), (Rect{15, 5, 60, 60}));
    const std::pair<std::shared_ptr<platform::ui::Label>, Rect> labels[] = {
        {cell.numberLab(), {100, 5, 200, 20}},
        {cell.siteLab(), {100, 25, 200, 20}},
        {cell.dateLab(), {100, 45, 200, 20}}};
    for (const auto& [label, frame] : labels) {
        EXPECT_EQ(label->frame(), frame);
        EXPECT_EQ(label->font(), helvetica);
        EXPECT_TRUE(label->isDescendantOf(cell));
    }
    // 50 points in from the right edge of a cell created 320 points wide.
    EXPECT_EQ(cell.warningImg()->frame(), (Rect{270, 20, 25, 25}));
    EXPECT_TRUE(cell.warningImg()->isDescendantOf(*cell.contentView()));
}

}  // namespace
}  // namespace tracker
