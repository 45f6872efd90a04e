#pragma once

#include <string>

#include "platform/ui/TableView.h"

namespace platform::ui {
class UiDriver;
class View;
}  // namespace platform::ui

namespace tracker::shell {

// Where table rows are and how the shell names and reaches them.

// A row as show prints its position: "row 0.2".
std::string rowName(platform::ui::IndexPath ip);
std::string rowName(const platform::ui::TableViewCell& cell);
// The row that is the view or shows it.
const platform::ui::TableViewCell* rowHolding(const platform::ui::View& view);
// Scrolls the row as far up as its table lets it, clear of what lies over the table's lower part.
void liftRow(platform::ui::UiDriver& driver, const platform::ui::TableViewCell& row);

}  // namespace tracker::shell
