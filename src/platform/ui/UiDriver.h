#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

class NavigationController;
class PickerView;
class SegmentedControl;
class Slider;
class Switch;
class TextField;

// Finds, reads and drives what the user sees on a window (the key window by default): the top
// screen, the navigation bar and the overlays, all as views of the window's tree. Hidden views,
// and everything inside them, are not found. Searches go from the topmost view down, so an
// alert's button is found before a screen's button with the same title. Actions do what a user
// would and answer false when the user could not do it (not found, hidden, disabled, covered).
class UiDriver {
public:
    explicit UiDriver(std::shared_ptr<Window> window = keyWindow());

    const std::shared_ptr<Window>& window() const { return window_; }

    // Finding.
    std::shared_ptr<View> find(const std::function<bool(const View&)>& match) const;
    // Every visible view that matches, topmost first.
    std::vector<std::shared_ptr<View>> findEvery(const std::function<bool(const View&)>& match) const;
    std::shared_ptr<View> findByTag(int tag) const;
    std::shared_ptr<View> findByIdentifier(std::string_view identifier) const;
    // Label text, button title in its current state, field text or placeholder (either, once the
    // field holds text), segment title.
    std::shared_ptr<View> findByText(std::string_view text) const;
    static bool showsText(const View& view, std::string_view text);
    // Image view image, button image or background image in the current state.
    std::shared_ptr<View> findByImage(std::string_view name) const;
    static bool showsImage(const View& view, std::string_view name);
    // A button showing no title or image and carrying no tag or identifier is named by its place
    // among such buttons in reading order, "<blank 1>", so that what show prints, tap finds.
    std::optional<std::string> blankName(const View& view) const;
    std::shared_ptr<View> findBlank(std::string_view name) const;
    // The text field a user would type into by that name: its text, its placeholder or its label
    // (with or without the label's closing colon).
    std::shared_ptr<View> findField(std::string_view name) const;
    // The text of the field's label: the nearest label left of it on its row.
    std::optional<std::string> labelOf(const View& field) const;
    // Visible views of a kind, in screen order (bottom first).
    template <class T>
    std::vector<std::shared_ptr<T>> findAll() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& v : visibleViews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(v)) out.push_back(std::move(typed));
        }
        return out;
    }
    // The topmost visible view of a kind.
    template <class T>
    std::shared_ptr<T> first() const {
        return std::dynamic_pointer_cast<T>(find([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
    }
    // Every visible view, in screen order (bottom first, parents before children). A view wholly
    // off the window, or outside a view that clips it, is out of sight and left out (what is in it
    // may still show, unless the view clips).
    std::vector<std::shared_ptr<View>> visibleViews() const;
    // The view the window holds that the view is in: its screen, or an overlay over it.
    static const View* layerOf(const View& view);
    // The view's frame in the window's coordinates.
    static Rect frameInWindow(const View& view);
    // Reading order: top to bottom, then left to right.
    static bool readsBefore(const View& a, const View& b);
    // The part of the view the window shows, or none when it is out of sight.
    std::optional<Rect> visiblePart(const View& view) const;
    // Where a finger at the point (window coordinates) lands: the topmost visible view there that
    // takes touches. Views that take none (labels, images) let the touch through.
    std::shared_ptr<View> hitTest(Point point) const;
    // The topmost view drawn over the whole window above this one that takes touches (a loading
    // overlay, an alert): touches meant for the view land on it. Null when none covers the view.
    std::shared_ptr<View> coverOver(const View& view) const;
    // The largest piece of what shows of the view where a finger lands on `within` (the view, by
    // default, or what holds it, as a row holds its texts) or on what is inside it: the views of
    // its screen drawn over it that take touches (a bar over a table's lower rows) cut the rest
    // away. None when they cover all of it. `views` are the visible views, when already at hand.
    std::optional<Rect> reachablePart(const View& view, const View* within = nullptr) const;
    std::optional<Rect> reachablePart(const View& view, const View& within,
                                      const std::vector<std::shared_ptr<View>>& views) const;
    // The largest piece of what shows of the view that nothing of its screen drawn over it hides:
    // a view above it (not inside `within`) that takes touches and is drawn opaque, by its own
    // background or by that of what holds it apart from the view (the bar over a table's lower rows,
    // an enlarged map over the labels it lies on). A clear button over its caption hides nothing.
    // None when all of it is hidden.
    std::optional<Rect> unhiddenPart(const View& view, const View& within,
                                     const std::vector<std::shared_ptr<View>>& views) const;
    // The topmost view that hides the middle of what shows of the view, as unhiddenPart counts
    // them; null when none does.
    std::shared_ptr<View> hiderOver(const View& view) const;

    // Touches.
    bool tap(const std::shared_ptr<View>& view);
    bool tapText(std::string_view text) { return tap(findByText(text)); }
    bool tapTag(int tag) { return tap(findByTag(tag)); }
    bool longPress(const std::shared_ptr<View>& view);
    // A touch on the background of the top screen.
    void tapBackground();
    // Whatever the navigation bar shows on its left, as a user goes back: its back button or its
    // left item.
    bool pressBack();
    std::shared_ptr<View> barLeftControl() const;
    // A bar item sits on the left when its middle is in the bar's left half.
    static bool onLeftOfBar(const View& item, const View& bar);

    // Text entry: began, each change, ended, as a user edit is reported. A search bar takes the
    // text (and the return key) in its field.
    bool typeText(const std::shared_ptr<View>& field, const std::string& text);
    bool pressReturn(const std::shared_ptr<View>& field);

    // Controls.
    bool toggleSwitch(const std::shared_ptr<View>& view);
    bool moveSlider(const std::shared_ptr<View>& view, double value);
    bool chooseSegment(const std::shared_ptr<View>& view, int index);
    bool pickRow(const std::shared_ptr<View>& picker, int row, int component = 0);
    bool pickDate(const std::shared_ptr<View>& picker, DatePicker::Date date);
    // The "完成" button that goes with a picker: on the accessory bar of the field it is the
    // keyboard of, else the nearest one in the picker or around it.
    std::shared_ptr<View> doneButtonOf(const View& picker) const;

    // Tables: the given one, or the topmost visible table. The row is scrolled into view, then
    // touched.
    bool selectRow(IndexPath ip, std::shared_ptr<TableView> table = nullptr);
    // The row's cell, scrolled into view as a finger scrolls before it touches (at Top as far up
    // as the table lets it, clear of what lies over the table's lower part); null when there is
    // no such row, or no table to scroll.
    std::shared_ptr<TableViewCell> scrollRowIntoView(IndexPath ip, std::shared_ptr<TableView> table = nullptr,
                                                     TableViewScrollPosition position = TableViewScrollPosition::None);
    // The first row in view, in reading order, whose cell shows the text.
    bool selectRowWithText(std::string_view text);
    // The cells in view showing the text, in reading order (top to bottom, then left to right).
    std::vector<std::shared_ptr<TableViewCell>> rowsShowing(std::string_view text) const;
    struct TableRow {
        std::shared_ptr<TableView> table;
        IndexPath indexPath;
        // One of the row's texts is the text itself, not only one that holds it.
        bool showsWhole = false;
    };
    // Every row one of whose texts holds the text, in the tables in view, in view or not: each
    // table is read from its first row to its last, as a finger scrolls through it, and left where
    // it was. The tables in reading order, the rows of each in their order.
    std::vector<TableRow> tableRowsShowing(std::string_view text);
    bool pullToRefresh(std::shared_ptr<TableView> table = nullptr);
    bool loadMore(std::shared_ptr<TableView> table = nullptr);

    // Reading.
    std::shared_ptr<ViewController> topViewController() const;
    // The navigation stack of the root (or the first stack down from it), as class names.
    std::vector<std::string> navigationStack() const;
    std::shared_ptr<NavigationController> navigationController() const;
    // The navigation bar's title, else the top screen's title.
    std::optional<std::string> title() const;
    // The texts of visible labels, buttons, fields (masked when secure) and segments, in screen order.
    std::vector<std::string> visibleTexts() const;

    // The text a view shows, for search and reading: label text, button title, field text (else
    // its placeholder); none for other views.
    static std::optional<std::string> shownText(const View& view);

private:
    std::shared_ptr<TableView> tableOrTop(std::shared_ptr<TableView> table) const;
    // The blank buttons in reading order.
    std::vector<std::shared_ptr<View>> blanks() const;
    // Whether `above`, drawn over the view, hides what of it lies under it (see unhiddenPart).
    static bool hides(const View& above, const View& view);
    // Where the view draws in the window: what shows of it, and for a navigation bar what it draws
    // up under the status bar.
    std::optional<Rect> drawnPart(const View& view) const;
    // The part of the window a view above covers the view in, if it covers it.
    using CoverArea = std::function<std::optional<Rect>(const View& above, const View& view)>;
    // The largest piece of what shows of the view that no view above it of its layer, outside
    // `within`, covers.
    std::optional<Rect> largestUncovered(const View& view, const View& within,
                                         const std::vector<std::shared_ptr<View>>& views, const CoverArea& covers) const;

    std::shared_ptr<Window> window_;
};

}  // namespace platform::ui
