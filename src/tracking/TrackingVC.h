#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "service/records/Car.h"

namespace tracker {

// Follows one device live on the map.
class TrackingVC : public platform::ui::ViewController {
public:
    explicit TrackingVC(std::string version, std::string sn);
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }
    void setHomeList(std::vector<std::shared_ptr<Car>> homeList) { homeList_ = std::move(homeList); }
    const std::vector<std::shared_ptr<Car>>& homeList() const { return homeList_; }
    void setUserID1(std::string userID1) { userID1_ = std::move(userID1); }
    const std::string& userID1() const { return userID1_; }
    void setWxbd(std::optional<std::string> wxbd) { wxbd_ = std::move(wxbd); }
    const std::optional<std::string>& wxbd() const { return wxbd_; }
    const std::string& version() const { return version_; }
    const std::string& sn() const { return sn_; }

    void viewDidLoad() override;

private:
    std::shared_ptr<Car> car_;
    std::vector<std::shared_ptr<Car>> homeList_;
    std::string userID1_;
    std::optional<std::string> wxbd_;
    std::string version_;
    std::string sn_;
};

}  // namespace tracker
