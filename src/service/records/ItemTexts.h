#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/records/ShortCopy.h"
#include "service/records/TagFields.h"

namespace tracker {

// The items of a form-route answer as texts: for each item, its child elements' names and complete
// texts in document order. Every name is kept once, with the record fields it fills. An item is
// one run of bytes, each field a small header (tag number, text size) followed by its text; the
// runs fill blocks that are never moved once full, so a long answer grows without copying what it
// has read and holds little beyond what it keeps.
class ItemTexts {
public:
    void startItem();
    // The number of a field name, kept at its first sight.
    std::uint32_t tagNumber(std::string_view tag);
    // A new child element of the last item, named by its tag's number; its text starts empty.
    // No when the item would pass 4 GiB, which an answer never reaches.
    bool startField(std::uint32_t tag) {
        if (room() < sizeof(Header) && !makeRoom(sizeof(Header))) return false;
        Block& block = blocks_.back();
        lastHeader_ = block.bytes.get() + block.size;
        const Header header{tag, 0};
        std::memcpy(lastHeader_, &header, sizeof header);
        block.size += sizeof header;
        return true;
    }
    bool startField(std::string_view tag) { return startField(tagNumber(tag)); }
    // Adds to the last field's text; no as above.
    bool append(std::string_view piece) {
        if (piece.empty()) return true;
        if (room() < piece.size() && !makeRoom(piece.size())) return false;
        Block& block = blocks_.back();
        shortCopy(block.bytes.get() + block.size, piece.data(), piece.size());
        block.size += static_cast<std::uint32_t>(piece.size());
        char* size = lastHeader_ + offsetof(Header, size);
        std::uint32_t grown;
        std::memcpy(&grown, size, sizeof grown);
        grown += static_cast<std::uint32_t>(piece.size());
        std::memcpy(size, &grown, sizeof grown);
        return true;
    }
    // The last field's text so far.
    std::string_view lastText() const;

    std::size_t itemCount() const { return items_.size(); }
    std::string_view tagName(std::uint32_t tag) const { return tagNames_[tag]; }
    TagFields tagFields(std::uint32_t tag) const { return tagFields_[tag]; }

    // Calls `visit(tag number, text)` for each field of `item` in document order.
    template <class Visit>
    void forEachField(std::size_t item, Visit&& visit) const {
        const Run& run = items_[item];
        const Block& block = blocks_[run.block];
        const char* at = block.bytes.get() + run.begin;
        // The last item runs to the end of the last block.
        const char* const end = block.bytes.get() + (item + 1 == items_.size() ? block.size : run.end);
        while (at < end) {
            const Header header = readHeader(at);
            at += sizeof(Header);
            visit(header.tag, std::string_view(at, header.size));
            at += header.size;
        }
    }

private:
    struct Header {
        std::uint32_t tag;
        std::uint32_t size;
    };
    // Where an item's bytes lie; the last item's end is set when the next one starts.
    struct Run {
        std::uint32_t block;
        std::uint32_t begin;
        std::uint32_t end;
    };
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
    };

    static Header readHeader(const char* at) {
        Header header;
        std::memcpy(&header, at, sizeof header);
        return header;
    }
    std::size_t room() const { return blocks_.back().capacity - blocks_.back().size; }
    std::uint32_t used() const { return blocks_.back().size; }
    // Room for `bytes` more of the last item: a new block that the item moves to when the last
    // one is full, or a larger block for an item that fills one alone.
    bool makeRoom(std::size_t bytes);

    std::vector<Block> blocks_;
    std::vector<Run> items_;
    char* lastHeader_ = nullptr;  // the last item's last field header; none before its first field
    std::deque<std::string> tagNames_;  // a deque keeps the names where they are, for the keys below
    std::vector<TagFields> tagFields_;
    std::unordered_map<std::string_view, std::uint32_t> tagNumbers_;
};

}  // namespace tracker
