#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

// The numbers are the ones screens pass: 0 error, 1 information.
enum class BannerStyle { Error = 0, Info = 1 };

// The top banner: one line of text in red (error) or green (information) across the top of the
// key window. It hides itself after two seconds on the main loop; a new banner replaces the one
// on screen.
class Banner : public View {
public:
    static constexpr std::chrono::seconds kShowTime{2};

    static std::shared_ptr<Banner> show(std::string text, BannerStyle style);
    static std::shared_ptr<Banner> showError(std::string text) { return show(std::move(text), BannerStyle::Error); }
    static std::shared_ptr<Banner> showInfo(std::string text) { return show(std::move(text), BannerStyle::Info); }
    // The banner on screen, or null.
    static std::shared_ptr<Banner> current();

    Banner(std::string text, BannerStyle style);

    const std::string& text() const { return label_->text(); }
    BannerStyle style() const { return style_; }
    void hide();

private:
    BannerStyle style_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace platform::ui
