#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/Car.h"

namespace tracker {

// The account's device list.
class HomeVC : public platform::ui::ViewController {
public:
    void setUserid(std::string userid) { userid_ = std::move(userid); }
    const std::string& userid() const { return userid_; }
    void setWxbd(std::optional<std::string> wxbd) { wxbd_ = std::move(wxbd); }
    const std::optional<std::string>& wxbd() const { return wxbd_; }
    void setHomeList(std::vector<std::shared_ptr<Car>> homeList) { homeList_ = std::move(homeList); }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }

    void viewDidLoad() override;

private:
    std::string userid_;
    std::optional<std::string> wxbd_;
    std::vector<std::shared_ptr<Car>> homeList_;
};

}  // namespace tracker
