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
        lastHeader_ = at_;
        const Header header{tag, 0};
        std::memcpy(at_, &header, sizeof header);
        at_ += sizeof header;
        return true;
    }
    bool startField(std::string_view tag) { return startField(tagNumber(tag)); }
    // Adds to the last field's text; no as above.
    bool append(std::string_view piece) {
        if (piece.empty()) return true;
        if (room() < piece.size() && !makeRoom(piece.size())) return false;
        shortCopy(at_, piece.data(), piece.size());
        at_ += piece.size();
        const auto size = static_cast<std::uint32_t>(at_ - (lastHeader_ + sizeof(Header)));
        std::memcpy(lastHeader_ + offsetof(Header, size), &size, sizeof size);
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
        const char* const bytes = blocks_[run.block].bytes.get();
        const char* at = bytes + run.begin;
        // The last item runs to where writing stopped.
        const char* const end = item + 1 == items_.size() ? at_ : bytes + run.end;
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
        std::uint32_t capacity = 0;
    };

    static Header readHeader(const char* at) {
        Header header;
        std::memcpy(&header, at, sizeof header);
        return header;
    }
    std::size_t room() const { return static_cast<std::size_t>(limit_ - at_); }
    std::uint32_t used() const { return static_cast<std::uint32_t>(at_ - blocks_.back().bytes.get()); }
    // Room for `bytes` more of the last item: a new block that the item moves to when the last
    // one is full, or a larger block for an item that fills one alone.
    bool makeRoom(std::size_t bytes);

    std::vector<Block> blocks_;
    std::vector<Run> items_;
    // Where the next byte goes in the last block, and that block's end: kept at hand, as every
    // field and text of an answer is written here.
    char* at_ = nullptr;
    char* limit_ = nullptr;
    char* lastHeader_ = nullptr;  // the last item's last field header; none before its first field
    std::deque<std::string> tagNames_;  // a deque keeps the names where they are, for the keys below
    std::vector<TagFields> tagFields_;
    std::unordered_map<std::string_view, std::uint32_t> tagNumbers_;
};

}  // namespace tracker
