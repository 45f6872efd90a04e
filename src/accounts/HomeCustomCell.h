#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "service/records/Car.h"

namespace tracker {

// A row of the device list, 70 points high: the device icon, its name, a site line (status text
// or address) and the time of its last position.
class HomeCustomCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr double kRowHeight = 70;

    HomeCustomCell();

    const std::shared_ptr<platform::ui::ImageView>& carImg() const { return carImg_; }
    const std::shared_ptr<platform::ui::Label>& numberLab() const { return numberLab_; }
    const std::shared_ptr<platform::ui::Label>& siteLab() const { return siteLab_; }
    const std::shared_ptr<platform::ui::Label>& dateLab() const { return dateLab_; }

    // Shows the device. Everything of an earlier device is cleared first, so the cases that set
    // no icon or no site line leave them empty on a reused row.
    void setCar(const Car& car);

private:
    void clear();
    void fillStatusTableRow(const Car& car);
    void fillVehicleRow(const Car& car);
    void setIcon(std::string_view name);

    std::shared_ptr<platform::ui::ImageView> carImg_;
    std::shared_ptr<platform::ui::Label> numberLab_;
    std::shared_ptr<platform::ui::Label> siteLab_;
    std::shared_ptr<platform::ui::Label> dateLab_;
};

}  // namespace tracker
