#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// The text panel of the tracking tab, over the lower edge of its map: address, state, fix time
// and the distance and range line, on a background, with a touch area over all of it.
class RunView : public platform::ui::View {
public:
    // Lines under the address, and the room they take.
    static constexpr double kLinesHeight = 62;
    static constexpr const char* kAddressFont = "FZXiYuan-M01S";
    static constexpr double kAddressFontSize = 14;

    explicit RunView(double width);

    // Makes the panel as high as an address of this height and the lines under it need,
    // keeping its bottom edge where it is.
    void fitAddressHeight(double addressHeight);

    const std::shared_ptr<platform::ui::Label>& adress() const { return adress_; }
    const std::shared_ptr<platform::ui::Label>& state() const { return state_; }
    const std::shared_ptr<platform::ui::Label>& time() const { return time_; }
    const std::shared_ptr<platform::ui::Label>& power() const { return power_; }
    const std::shared_ptr<platform::ui::ImageView>& addressBg() const { return addressBg_; }
    const std::shared_ptr<platform::ui::View>& tapView() const { return tapView_; }

private:
    std::shared_ptr<platform::ui::ImageView> addressBg_;
    std::shared_ptr<platform::ui::Label> adress_;
    std::shared_ptr<platform::ui::Label> state_;
    std::shared_ptr<platform::ui::Label> time_;
    std::shared_ptr<platform::ui::Label> power_;
    std::shared_ptr<platform::ui::View> tapView_;
};

}  // namespace tracker
