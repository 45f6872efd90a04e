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
        lastHeader_ = used() - items_.back().begin;
        const Header header{tag, 0};
        write(&header, sizeof header);
        return true;
    }
    bool startField(std::string_view tag) { return startField(tagNumber(tag)); }
    // Adds to the last field's text; no as above.
    bool append(std::string_view piece) {
        if (piece.empty()) return true;
        if (room() < piece.size() && !makeRoom(piece.size())) return false;
        write(piece.data(), piece.size());
        char* size = blocks_.back().bytes.get() + items_.back().begin + lastHeader_ + offsetof(Header, size);
        std::uint32_t grown;
        std::memcpy(&grown, size, sizeof grown);
        grown += static_cast<std::uint32_t>(piece.size());
        std::memcpy(size, &grown, sizeof grown);
        return true;
    }
    // The last field's text so far.
    std::string_view lastText() const;

    std::size_t itemCount() const { return items_.size(); }
    std::string_view tagName(std::uint32_t tag) const { return tags_[tag].name; }
    TagFields tagFields(std::uint32_t tag) const { return tags_[tag].fields; }

    // Calls `visit(tag number, text)` for each field of `item` in document order.
    template <class Visit>
    void forEachField(std::size_t item, Visit&& visit) const {
        const Run& run = items_[item];
        const char* at = blocks_[run.block].bytes.get() + run.begin;
        const char* const end = blocks_[run.block].bytes.get() + run.end;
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
    // Where an item's bytes lie.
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
    struct Tag {
        std::string name;
        TagFields fields;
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
    void write(const void* from, std::size_t size) {
        Block& block = blocks_.back();
        std::memcpy(block.bytes.get() + block.size, from, size);
        block.size += static_cast<std::uint32_t>(size);
        items_.back().end = block.size;
    }

    std::vector<Block> blocks_;
    std::vector<Run> items_;
    std::uint32_t lastHeader_ = 0;  // where the last field's header lies in the last item
    std::deque<Tag> tags_;  // a deque keeps the names where they are, for the keys below
    std::unordered_map<std::string_view, std::uint32_t> tagNumbers_;
};

}  // namespace tracker
