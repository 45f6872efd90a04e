#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// The status card of the tracking tab: arm state, battery voltage, ignition and speed, each an
// icon and a text, under a picture of the vehicle. The tab writes every value.
class CarCell : public platform::ui::View {
public:
    explicit CarCell(platform::ui::Rect frame);

    const std::shared_ptr<platform::ui::ImageView>& shefangImg() const { return shefangImg_; }
    const std::shared_ptr<platform::ui::Label>& shefangLab() const { return shefangLab_; }
    const std::shared_ptr<platform::ui::ImageView>& dianyaImg() const { return dianyaImg_; }
    const std::shared_ptr<platform::ui::Label>& dianyaLab() const { return dianyaLab_; }
    const std::shared_ptr<platform::ui::ImageView>& duandianImg() const { return duandianImg_; }
    const std::shared_ptr<platform::ui::Label>& duandianLab() const { return duandianLab_; }
    const std::shared_ptr<platform::ui::ImageView>& speedImg() const { return speedImg_; }
    const std::shared_ptr<platform::ui::Label>& speedLab() const { return speedLab_; }
    const std::shared_ptr<platform::ui::ImageView>& carImg() const { return carImg_; }

private:
    std::shared_ptr<platform::ui::ImageView> shefangImg_;
    std::shared_ptr<platform::ui::Label> shefangLab_;
    std::shared_ptr<platform::ui::ImageView> dianyaImg_;
    std::shared_ptr<platform::ui::Label> dianyaLab_;
    std::shared_ptr<platform::ui::ImageView> duandianImg_;
    std::shared_ptr<platform::ui::Label> duandianLab_;
    std::shared_ptr<platform::ui::ImageView> speedImg_;
    std::shared_ptr<platform::ui::Label> speedLab_;
    std::shared_ptr<platform::ui::ImageView> carImg_;
};

}  // namespace tracker
