#include "replay/GT03DHistoryMapVC.h"

namespace tracker {

GT03DHistoryMapVC::GT03DHistoryMapVC()
    : ReplayScreen(Twin{"history_pause.png", "选择回放的日期不能超过今天", "设备列表前天回放", false}) {}

void GT03DHistoryMapVC::takeDevice() {
    tName_ = car() ? car()->get(Car::tName).value_or(std::string()) : std::string();
    isFlag_ = true;
}

}  // namespace tracker
