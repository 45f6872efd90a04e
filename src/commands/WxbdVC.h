#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace tracker {

// The WeChat binding screen: shows the binding QR code found at its URL.
class WxbdVC : public platform::ui::ViewController {
public:
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }

    void viewDidLoad() override;

private:
    std::string url_;
};

}  // namespace tracker
