#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class UiDriver;
class View;
}  // namespace platform::ui

namespace tracker::shell {

// How the transcript names what is on the screen.

// What a finger lands on.
std::string touchedName(const platform::ui::View& view);
// The screen shown: "screen: TITLE  [NAVIGATION > STACK]".
std::string screenLine(const platform::ui::UiDriver& driver);
// Of several views that look alike, the one a tap takes comes first: the topmost layer (an alert
// over the screen) first, and on it the first in reading order.
std::vector<std::shared_ptr<platform::ui::View>> inTappingOrder(const platform::ui::UiDriver& driver,
                                                                std::vector<std::shared_ptr<platform::ui::View>> views);
// "2 views show "围栏报警" (row 0.2, row 1.4): took row 0.2", the views in reading order.
std::string severalShowing(const std::string& name, std::vector<std::shared_ptr<platform::ui::View>> views,
                           const platform::ui::View& taken);

}  // namespace tracker::shell
