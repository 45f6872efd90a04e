/*
 * A fixed-size view that makes its fourteen subviews (six labels, five buttons and three action
 * views) once, in its constructor, and keeps them for its whole life. The accessors hand out const
 * references to the shared pointers. Callers can fill the labels and wire the buttons through
 * them, but cannot swap a subview out of the cell. No member changes a field after construction.
 */
#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tracker {

// The tracking bubble's content: the device's name, status line, time and address, and the
// buttons to its replay, its commands and its information, and to hide the bubble. Sized to the
// bubble's content area.
class BusPointCell : public platform::ui::View {
public:
    // 235 by 155 points; the action row takes y 122 to 155, and the width fixes the last action
    // column's width.
    static constexpr platform::ui::Size kSize{235, 155};

    BusPointCell();

    const std::shared_ptr<platform::ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::ui::Label>& speedLabel() const { return speedLabel_; }
    const std::shared_ptr<platform::ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<platform::ui::Label>& accLabel() const { return accLabel_; }
    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<platform::ui::Button>& addressButton() const { return addressButton_; }
    const std::shared_ptr<platform::ui::Button>& messageButton() const { return messageButton_; }
    const std::shared_ptr<platform::ui::Button>& historyButton() const { return historyButton_; }
    const std::shared_ptr<platform::ui::Button>& weiLanButton() const { return weiLanButton_; }
    const std::shared_ptr<platform::ui::Button>& orderButton() const { return orderButton_; }
    const std::shared_ptr<platform::ui::View>& histroyView() const { return histroyView_; }
    const std::shared_ptr<platform::ui::View>& weiLanView() const { return weiLanView_; }
    const std::shared_ptr<platform::ui::View>& orderView() const { return orderView_; }

private:
    std::shared_ptr<platform::ui::Label> timeLabel_;
    std::shared_ptr<platform::ui::Label> speedLabel_;
    std::shared_ptr<platform::ui::Label> statusLabel_;
    std::shared_ptr<platform::ui::Label> accLabel_;
    std::shared_ptr<platform::ui::Label> nameLabel_;
    std::shared_ptr<platform::ui::Label> addressLabel_;
    // Has the same frame as addressLabel_ and shows the address as its title.
    std::shared_ptr<platform::ui::Button> addressButton_;
    std::shared_ptr<platform::ui::Button> messageButton_;
    // History, fence and order buttons each lie inside their own action view, not directly in the
    // cell.
    std::shared_ptr<platform::ui::Button> historyButton_;
    std::shared_ptr<platform::ui::Button> weiLanButton_;
    std::shared_ptr<platform::ui::Button> orderButton_;
    // Column 0 of the action row, holding historyButton_; weiLanView_ and orderView_ are columns 1
    // and 2.
    std::shared_ptr<platform::ui::View> histroyView_;
    std::shared_ptr<platform::ui::View> weiLanView_;
    std::shared_ptr<platform::ui::View> orderView_;
};

}  // namespace tracker
