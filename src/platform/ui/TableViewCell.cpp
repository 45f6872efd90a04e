/*
 * Builds a cell of a fixed default size with a content view filling it, and makes the image view,
 * text label and detail label on first request. Each goes into the content view so their order is
 * image, text, detail whatever order they are first asked for in. The accessory view goes on the
 * cell itself, above the content view; the selected background view is only held, not added as a
 * subview. Selection is just a stored flag.
 */
#include "platform/ui/TableViewCell.h"

namespace platform::ui {

namespace {
// The starting size of cell and content view; TableView replaces both frames when it shows the
// cell.
constexpr double kWidth = 320;
constexpr double kHeight = 44;
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, kWidth, kHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, kWidth, kHeight})) {
    setBackgroundColor(Color::white());
    addSubview(contentView_);
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>(Rect{15, 0, kHeight, kHeight});
        // Index 0 puts the image first, below any label.
        contentView_->insertSubview(imageView_, 0);
    }
    return imageView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>(Rect{15, 0, kWidth - 30, kHeight});
        // Before the detail label, if any: text first, detail second.
        std::size_t at = contentView_->subviews().size();
        if (detailTextLabel_) {
            // Finds the detail label's position so the text label goes just before it.
            for (std::size_t i = 0; i < contentView_->subviews().size(); ++i) {
                if (contentView_->subviews()[i] == detailTextLabel_) at = i;
            }
        }
        contentView_->insertSubview(textLabel_, at);
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        // The lower half of the cell's default height.
        detailTextLabel_ = std::make_shared<Label>(Rect{15, kHeight / 2, kWidth - 30, kHeight / 2});
        detailTextLabel_->setTextColor(Color::gray());
        contentView_->addSubview(detailTextLabel_);
    }
    return detailTextLabel_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
}

void TableViewCell::setSelectedBackgroundColor(Color c) {
    // Replaces any selected background view, sized to the cell's bounds at the time of the call.
    selectedBackgroundView_ = std::make_shared<View>(bounds());
    selectedBackgroundView_->setBackgroundColor(c);
}

std::optional<Color> TableViewCell::selectedBackgroundColor() const {
    return selectedBackgroundView_ ? selectedBackgroundView_->backgroundColor() : std::nullopt;
}

// The animated flag is ignored.
void TableViewCell::setSelected(bool s, bool) { selected_ = s; }

}  // namespace platform::ui
