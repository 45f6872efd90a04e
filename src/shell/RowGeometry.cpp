/*
 * Names table rows by index path and scrolls them to the top through the UI driver, finding a
 * cell's path through its direct superview.
 */
#include "shell/RowGeometry.h"

#include <memory>

#include "platform/ui/UiDriver.h"

namespace tracker::shell {

using namespace platform::ui;

std::string rowName(IndexPath ip) { return "row " + std::to_string(ip.section) + "." + std::to_string(ip.row); }

std::string rowName(const TableViewCell& cell) {
    auto* table = dynamic_cast<TableView*>(cell.superview());
    // Only a cell whose direct superview is a TableView gets a path; any other is named "a row".
    const auto ip = table ? table->indexPathForCell(cell) : std::nullopt;
    return ip ? rowName(*ip) : std::string("a row");
}

const TableViewCell* rowHolding(const View& view) {
    // Walks up from the view itself through its superviews and returns the nearest cell, or null
    // at the root.
    for (const View* u = &view; u; u = u->superview()) {
        if (auto* cell = dynamic_cast<const TableViewCell*>(u)) return cell;
    }
    return nullptr;
}

void liftRow(UiDriver& driver, const TableViewCell& row) {
    auto* table = dynamic_cast<TableView*>(row.superview());
    const auto ip = table ? table->indexPathForCell(row) : std::nullopt;
    if (!ip) return;
    driver.scrollRowIntoView(*ip, std::static_pointer_cast<TableView>(table->shared_from_this()),
                             TableViewScrollPosition::Top);
}

}  // namespace tracker::shell
