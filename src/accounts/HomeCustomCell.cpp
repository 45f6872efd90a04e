/*
 * Draws one device into a list row. The device model picks a group, and the group together with
 * the device's carImg picks an icon set. The status text, stop time and base-station flag then
 * choose which icon of that set shows, and whether the site line carries the status or the
 * address. setCar clears the row, sets the name and time, then sends sleep-type models to the
 * status-icon path and every other model to the vehicle path. Every Car field is read through
 * text, so a missing field counts as an empty string.
 */
#include "accounts/HomeCustomCell.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/ui/ImageStore.h"
#include "shared/StatusIcon.h"
#include "util/StringExtensions.h"

namespace tracker {

namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;

constexpr std::string_view kBaseStation = "基站.png";
constexpr std::string_view kQuerying = "查询中";

// The leaved, still and run images of one vehicle icon set.
struct IconSet {
    std::string_view leaved;
    std::string_view still;
    std::string_view run;
};
constexpr IconSet k105Set{"105_leaved.png", "105_still.png", "105_run.png"};
constexpr IconSet k103Set{"103_leaved_ZD.png", "103_still_ZD.png", "103_run_ZD.png"};
constexpr IconSet kCarSet{"grayRightCar@2x.png", "redRigthCar@2x.png", "greenRightCar@2x.png"};

// Sleep-type models take their icon from StatusIcon; the other three groups go through
// fillVehicleRow and its icon sets.
enum class Group { SleepType, GT03A, ET100, Other };

Group groupOf(std::string_view model) {
    if (StringExtensions::isOneOf(model, {"VE03V+", "DU03RE", "H1", "ZE03Dudiz"})) return Group::SleepType;
    if (StringExtensions::isOneOf(model, {"GT03A", "ZA03D"})) return Group::GT03A;
    if (StringExtensions::isOneOf(model, {"ET100", "GT05C", "GT02D电动车", "RI02D电动车"})) return Group::ET100;
    return Group::Other;
}

// The two groups have a fixed set whatever their carImg says.
IconSet iconSetOf(Group group, std::string_view carImg) {
    if (group == Group::GT03A) return k105Set;
    if (group == Group::ET100) return k103Set;
    // Only the Other group gets here, where the carImg chooses the set: "104.png" gives the 103
    // set, and any unlisted name gives the car set.
    if (carImg == "105.png") return k105Set;
    if (carImg == "103.png" || carImg == "104.png") return k103Set;
    return kCarSet;
}

// A missing field reads as an empty string, so comparing it with a status text simply fails and
// the row falls through to the later cases.
std::string text(const Car& car, Car::Field field) { return car.get(field).value_or(std::string()); }

std::shared_ptr<Label> rowLabel(Rect frame) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::named("Helvetica", 14));
    label->setBackgroundColor(Color::clear());
    return label;
}

}  // namespace

HomeCustomCell::HomeCustomCell()
    : TableViewCell(platform::ui::TableViewCellStyle::Default, kReuseIdentifier),
      carImg_(std::make_shared<platform::ui::ImageView>(Rect{15, 5, 60, 60})),
      numberLab_(rowLabel({100, 5, 200, 20})),
      siteLab_(rowLabel({100, 25, 200, 20})),
      dateLab_(rowLabel({100, 45, 200, 20})) {
    // The row is fixed at 70 points, which holds the 60-point icon at y 5 and the three 20-point
    // labels stacked at y 5, 25 and 45.
    setFrame({0, 0, frame().width, kRowHeight});
    contentView()->setFrame(bounds());
    carImg_->setContentMode(platform::ui::ContentMode::ScaleAspectFit);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<platform::ui::View>>{carImg_, numberLab_, siteLab_, dateLab_}) {
        contentView()->addSubview(view);
    }
}

void HomeCustomCell::setCar(const Car& car) {
    clear();
    setSelectedBackgroundColor(Color::rgb255(241, 250, 232));
    numberLab_->setText(text(car, Car::tName));
    dateLab_->setText(text(car, Car::gpstime));
    if (groupOf(text(car, Car::model)) == Group::SleepType) {
        fillStatusTableRow(car);
    } else {
        fillVehicleRow(car);
    }
    setAccessoryType(platform::ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void HomeCustomCell::clear() {
    carImg_->setImage(std::nullopt);
    numberLab_->setText({});
    siteLab_->setText({});
    dateLab_->setText({});
}

void HomeCustomCell::setIcon(std::string_view name) {
    carImg_->setImage(platform::ui::ImageStore::shared().imageNamed(name));
}

void HomeCustomCell::fillStatusTableRow(const Car& car) {
    carImg_->setImage(StatusIcon::image(car));
    const std::string status = text(car, Car::carstate);
    if (StringExtensions::isOneOf(status, {"待机未上线", "设备已过期", "在线未定位", "离线未定位", "潜伏未定位", "电压不符"})) {
        siteLab_->setText(status);
    } else {
        // Only a missing address shows kQuerying; an address that is present but empty leaves the
        // site line empty.
        siteLab_->setText(car.get(Car::addr).value_or(std::string(kQuerying)));
    }
}

void HomeCustomCell::fillVehicleRow(const Car& car) {
    const Group group = groupOf(text(car, Car::model));
    const IconSet icons = iconSetOf(group, text(car, Car::carImg));
    const std::string status = text(car, Car::carstate);
    const std::string addr = text(car, Car::addr);
    const bool lbs = text(car, Car::LBS) == "1";
    // With a base-station fix the icon says so instead.
    auto stillOrBaseStation = [&](std::optional<std::string_view> still) {
        if (lbs) {
            setIcon(kBaseStation);
        } else if (still) {
            setIcon(*still);
        }
    };

    // The status cases. The ET100 group leaves the site line empty; its service sends the
    // leaved and voltage texts in the address, so only the address is read for those.
    if (group == Group::ET100) {
        if (StringExtensions::isOneOf(addr, {"待机未上线", "设备已过期"})) {
            setIcon(icons.leaved);
            return;
        }
        if (StringExtensions::isOneOf(status, {"在线未定位", "离线未定位", "潜伏未定位"}) || addr == "电压不符") {
            stillOrBaseStation(icons.still);
            return;
        }
    } else {
        if (StringExtensions::isOneOf(status, {"待机未上线", "设备已过期"})) {
            setIcon(icons.leaved);
            siteLab_->setText(status);
            return;
        }
        if (StringExtensions::isOneOf(status, {"在线未定位", "离线未定位", "潜伏未定位", "电压不符"})) {
            // GT03A gets no still icon here, so without a base-station fix its row keeps the empty
            // icon that clear left.
            stillOrBaseStation(group == Group::GT03A ? std::nullopt : std::optional(icons.still));
            siteLab_->setText(status);
            return;
        }
    }

    siteLab_->setText(car.get(Car::addr).value_or(std::string(kQuerying)));
    // An offline status that also contains "休眠" counts as asleep and shows the still icon, or no
    // icon for GT03A; an offline status without it shows the leaved icon.
    if (status.find("离线") != std::string::npos) {
        if (status.find("休眠") == std::string::npos) {
            setIcon(icons.leaved);
        } else if (group != Group::GT03A) {
            setIcon(icons.still);
        }
        return;
    }
    // A stop time from 0 to 120 shows the run icon, for example 90. Above 120, for example 300, it
    // shows the still icon. A negative value gives the still icon only to the three named groups,
    // so an Other row keeps no icon.
    const long long stopped = car.integer(Car::stoptime);
    if (stopped >= 0 && stopped <= 120) {
        setIcon(icons.run);
    } else if (stopped > 120 || group != Group::Other) {
        setIcon(icons.still);
    }
    // This is set last, so a base-station fix replaces even the run or still icon chosen above.
    if (lbs) setIcon(kBaseStation);
}

}  // namespace tracker
