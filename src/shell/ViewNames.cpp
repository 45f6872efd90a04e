/*
 * Names what the shell touches and shows, for the transcript. touchedName tries, in turn, its
 * layer's overlay line, the view's own line, a self-describing view's first line, a navigation bar
 * among its ancestors, and last a fixed phrase. screenLine joins the title with the navigation
 * stack. When several views look alike, inTappingOrder ranks them by the layer they sit on and
 * then by reading order, and severalShowing lists them and names the one taken, by its row or else
 * its line.
 */
#include "shell/ViewNames.h"

#include <algorithm>
#include <optional>

#include "platform/core/Joined.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SelfDescribingView.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "shell/RowGeometry.h"

namespace tracker::shell {

using namespace platform::ui;
using platform::joined;

std::string touchedName(const View& view) {
    // Checked first: when the view's layer has an overlay line, that line names the touch
    // whichever view inside the layer was hit.
    if (auto line = describeOverlay(*UiDriver::layerOf(view))) return *line;
    if (auto line = describeView(const_cast<View&>(view))) return *line;
    // A map is named by its first line, not its markers.
    if (auto* self = dynamic_cast<const SelfDescribingView*>(&view)) {
        if (const auto lines = self->describeLines(); !lines.empty()) return lines.front();
    }
    // Walks up through the superviews, so a touch on anything inside a navigation bar is named for
    // the bar.
    for (const View* u = &view; u; u = u->superview()) {
        if (dynamic_cast<const NavigationBar*>(u)) return "the navigation bar";
    }
    return "a bare area of the screen";
}

std::string screenLine(const UiDriver& driver) {
    auto top = driver.topViewController();
    std::optional<std::string> title;
    if (top) {
        // A title view that is a Label gives the title; with none, or another kind of view, the
        // driver's own title is used, and "(untitled)" when that is empty too.
        if (auto label = std::dynamic_pointer_cast<Label>(top->navigationItem().titleView())) title = label->text();
    }
    if (!title) title = driver.title();
    std::string line = "screen: " + title.value_or("(untitled)");
    auto stack = driver.navigationStack();
    // The top controller's class is added unless it already ends the stack, so it is never named
    // twice: with stack ["A", "B"], top B leaves "A > B" and top C gives "A > B > C".
    if (top && (stack.empty() || stack.back() != top->className())) stack.push_back(top->className());
    // With no stack and no top controller the bracketed part is left out.
    if (!stack.empty()) line += "  [" + joined(stack, " > ") + "]";
    return line;
}

namespace {

// A view as the transcript names it among others that look alike: its row, else its line.
std::string lookAlikeName(const View& view) {
    if (const auto* row = rowHolding(view)) return rowName(*row);
    return describeView(const_cast<View&>(view)).value_or(touchedName(view));
}

}  // namespace

std::vector<std::shared_ptr<View>> inTappingOrder(const UiDriver& driver, std::vector<std::shared_ptr<View>> views) {
    const auto& layers = driver.window()->subviews();
    // Depth is the index of the view's layer among the window's subviews, so a later subview
    // counts as higher; a layer not found gets the count of subviews.
    auto depth = [&layers](const View& view) {
        const View* layer = UiDriver::layerOf(view);
        return std::find_if(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; }) -
               layers.begin();
    };
    std::stable_sort(views.begin(), views.end(), [&depth](const auto& a, const auto& b) {
        const auto depthA = depth(*a);
        const auto depthB = depth(*b);
        // Greater depth sorts first and reading order breaks ties; stable_sort keeps the given
        // order for views neither reads before.
        return depthA != depthB ? depthA > depthB : UiDriver::readsBefore(*a, *b);
    });
    return views;
}

std::string severalShowing(const std::string& name, std::vector<std::shared_ptr<View>> views, const View& taken) {
    // Sorts only its own copy, by reading order alone: unlike inTappingOrder, layers play no part
    // here.
    std::stable_sort(views.begin(), views.end(),
                     [](const auto& a, const auto& b) { return UiDriver::readsBefore(*a, *b); });
    std::vector<std::string> names;
    for (const auto& view : views) names.push_back(lookAlikeName(*view));
    // The taken view is named the same way as the listed ones, so it reads as one of them.
    return std::to_string(views.size()) + " views show \"" + name + "\" (" + joined(names, ", ") + "): took " +
           lookAlikeName(taken);
}

}  // namespace tracker::shell
