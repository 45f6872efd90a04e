#include "service/records/ItemTexts.h"

#include <algorithm>
#include <limits>

namespace tracker {

namespace {

// Blocks start small, for the many answers of one item, and double up to the largest size.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 256 * 1024;

}  // namespace

void ItemTexts::startItem() {
    if (blocks_.empty()) blocks_.push_back({std::make_unique_for_overwrite<char[]>(kFirstBlock), 0, kFirstBlock});
    const std::uint32_t at = used();
    items_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), at, at});
}

std::uint32_t ItemTexts::tagNumber(std::string_view tag) {
    if (auto found = tagNumbers_.find(tag); found != tagNumbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(tags_.size());
    const Tag& kept = tags_.emplace_back(Tag{std::string(tag), tagFieldsOf(tag)});
    tagNumbers_.emplace(kept.name, number);  // the key views the kept copy
    return number;
}

bool ItemTexts::makeRoom(std::size_t bytes) {
    Run& item = items_.back();
    Block& last = blocks_.back();
    const std::size_t itemBytes = item.end - item.begin;
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
    if (bytes > kMost - itemBytes) return false;
    // An item that outgrows a block it starts keeps a block to itself, twice as large each time.
    const bool alone = item.begin == 0;
    const std::size_t wanted = alone ? 2 * std::size_t{last.capacity} : std::min(2 * std::size_t{last.capacity}, kLargestBlock);
    const auto capacity = static_cast<std::uint32_t>(std::min(std::max(wanted, itemBytes + bytes), kMost));
    Block next{std::make_unique_for_overwrite<char[]>(capacity), static_cast<std::uint32_t>(itemBytes), capacity};
    std::memcpy(next.bytes.get(), last.bytes.get() + item.begin, itemBytes);
    if (alone) {
        last = std::move(next);
    } else {
        last.size = item.begin;
        blocks_.push_back(std::move(next));
    }
    item = {static_cast<std::uint32_t>(blocks_.size() - 1), 0, static_cast<std::uint32_t>(itemBytes)};
    return true;
}

std::string_view ItemTexts::lastText() const {
    const char* header = blocks_.back().bytes.get() + items_.back().begin + lastHeader_;
    return {header + sizeof(Header), readHeader(header).size};
}

}  // namespace tracker
