#include "service/records/ItemTexts.h"

#include <limits>

namespace tracker {

std::uint32_t ItemTexts::tagNumber(std::string_view tag) {
    if (auto found = tagNumbers_.find(tag); found != tagNumbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(tags_.size());
    const Tag& kept = tags_.emplace_back(Tag{std::string(tag), tagFieldsOf(tag)});
    tagNumbers_.emplace(kept.name, number);  // the key views the kept copy
    return number;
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
