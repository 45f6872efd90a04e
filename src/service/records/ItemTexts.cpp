#include "service/records/ItemTexts.h"

#include <limits>
#include <optional>

namespace tracker {

std::optional<std::uint32_t> ItemTexts::tagOfLastItemAt(std::size_t position) const {
    if (itemStarts_.size() < 2) return std::nullopt;
    const std::size_t at = itemStarts_[itemStarts_.size() - 2] + position;
    if (at >= itemStarts_.back()) return std::nullopt;
    return fields_[at].tag;
}

void ItemTexts::startField(std::string_view tag) {
    // Items mostly repeat the tags of the item before them, in the same order.
    const auto expected = tagOfLastItemAt(fields_.size() - itemStarts_.back());
    std::uint32_t id;
    if (expected && tags_[*expected] == tag) {
        id = *expected;
    } else if (auto found = tagIds_.find(tag); found != tagIds_.end()) {
        id = found->second;
    } else {
        id = static_cast<std::uint32_t>(tags_.size());
        tagIds_.emplace(tags_.emplace_back(tag), id);  // the key views the kept copy
    }
    fields_.push_back({id, static_cast<std::uint32_t>(chars_.size()), 0});
}

bool ItemTexts::append(std::string_view piece) {
    if (piece.size() > std::numeric_limits<std::uint32_t>::max() - chars_.size()) return false;
    chars_ += piece;
    fields_.back().size += static_cast<std::uint32_t>(piece.size());
    return true;
}

std::span<const ItemTexts::Field> ItemTexts::fields(std::size_t item) const {
    const std::size_t begin = itemStarts_[item];
    const std::size_t end = item + 1 < itemStarts_.size() ? itemStarts_[item + 1] : fields_.size();
    return std::span<const Field>(fields_).subspan(begin, end - begin);
}

}  // namespace tracker
