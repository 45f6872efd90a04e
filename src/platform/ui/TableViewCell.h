/*
 * Declares the cell a table shows for one row: a View holding a content view that owns any labels
 * and image made on demand, with accessory, selection style and selected background settings.
 * TableView reads reuseIdentifier to pool the cell, sets its frame and selected state each time it
 * is shown, and calls prepareForReuse when a pooled cell is dequeued. The getters for labels and
 * image create on first call; the existing ones only read.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// A row of a table. Screens add their views to contentView(). The text label, detail label and
// image view are made on first use, as the phone does.
class TableViewCell : public View {
public:
    // An empty reuse identifier keeps the cell out of a table's pool.
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // The reference is to the member, so it stays valid after the label is created.
    const std::shared_ptr<Label>& textLabel();
    const std::shared_ptr<Label>& detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();
    // Without creating them.
    std::shared_ptr<Label> existingTextLabel() const { return textLabel_; }
    std::shared_ptr<Label> existingDetailTextLabel() const { return detailTextLabel_; }
    std::shared_ptr<ImageView> existingImageView() const { return imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType a) { accessoryType_ = a; }
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    // Unlike setAccessoryView, this does not add the view as a subview.
    void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackgroundView_ = std::move(v); }
    // Shorthand: a selected background view of this colour.
    void setSelectedBackgroundColor(Color c);
    // Null without a selected background view; otherwise that view's own colour.
    std::optional<Color> selectedBackgroundColor() const;

    bool isSelected() const { return selected_; }
    // TableView calls this when a cell is shown, selected or recycled; overrides see each change.
    virtual void setSelected(bool s, bool animated = false);

    // Before the table hands the cell out again from dequeueReusableCell.
    virtual void prepareForReuse() {}

private:
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    // Made in the constructor, so never null.
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
};

}  // namespace platform::ui
