#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace tracker {

// The note on how an electric bike's remaining range comes about, presented over the tracking
// tab; its one button closes it.
class XuHangVC : public platform::ui::ViewController {
public:
    static constexpr double kBarHeight = 100;

    // The explanation: six lines joined by a carriage return.
    static std::string explanation();

    void viewDidLoad() override;
    void configUI();
    void btnClick();

    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::Label>& titlelabel() const { return titlelabel_; }
    const std::shared_ptr<platform::ui::Label>& textView() const { return textView_; }

private:
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::Label> titlelabel_;
    std::shared_ptr<platform::ui::Label> textView_;
};

}  // namespace tracker
