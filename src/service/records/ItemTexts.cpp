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
    if (blocks_.empty()) {
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(kFirstBlock), kFirstBlock});
        at_ = blocks_.back().bytes.get();
        limit_ = at_ + kFirstBlock;
    }
    const std::uint32_t at = used();
    if (!items_.empty()) items_.back().end = at;
    lastHeader_ = nullptr;
    items_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), at, at});
}

std::uint32_t ItemTexts::tagNumber(std::string_view tag) {
    if (auto found = tagNumbers_.find(tag); found != tagNumbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(tagNames_.size());
    tagNumbers_.emplace(tagNames_.emplace_back(tag), number);  // the key views the kept copy
    tagFields_.push_back(tagFieldsOf(tag));
    return number;
}

bool ItemTexts::makeRoom(std::size_t bytes) {
    Run& item = items_.back();
    Block& last = blocks_.back();
    const std::size_t itemBytes = used() - item.begin;
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
    if (bytes > kMost - itemBytes) return false;
    // An item that outgrows a block it starts keeps a block to itself, twice as large each time.
    const bool alone = item.begin == 0;
    const std::size_t doubled = 2 * std::size_t{last.capacity};
    const std::size_t wanted = alone ? doubled : std::min(doubled, kLargestBlock);
    const auto capacity = static_cast<std::uint32_t>(std::min(std::max(wanted, itemBytes + bytes), kMost));
    Block next{std::make_unique_for_overwrite<char[]>(capacity), capacity};
    std::memcpy(next.bytes.get(), last.bytes.get() + item.begin, itemBytes);
    // The item's last header moves with it.
    if (lastHeader_ != nullptr) lastHeader_ = next.bytes.get() + (lastHeader_ - (last.bytes.get() + item.begin));
    at_ = next.bytes.get() + itemBytes;
    limit_ = next.bytes.get() + capacity;
    if (alone) {
        last = std::move(next);
    } else {
        blocks_.push_back(std::move(next));
    }
    item.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    item.begin = 0;
    return true;
}

std::string_view ItemTexts::lastText() const {
    const char* text = lastHeader_ + sizeof(Header);
    return {text, static_cast<std::size_t>(at_ - text)};
}

}  // namespace tracker
