#pragma once

#include <libxml/xmlstring.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::xml {

// Numbers the names of one reading by their address. The parser keeps each name once in its
// dictionary for the whole reading, so a name seen before costs one pointer compare.
class NameNumbers {
public:
    struct Numbered {
        std::string_view name;
        std::size_t index;
    };

    Numbered number(const xmlChar* name) {
        std::size_t slot = slotOf(name);
        if (slots_[slot].key == nullptr) slot = add(name, slot);
        // Built from its parts: a name copied whole would pass through a vector register.
        const Slot& found = slots_[slot];
        return {std::string_view(reinterpret_cast<const char*>(found.key), found.size), found.index};
    }

private:
    struct Slot {
        const xmlChar* key = nullptr;
        std::size_t size = 0;
        std::size_t index = 0;
    };

    // The key's slot, or the empty slot where it would go.
    std::size_t slotOf(const xmlChar* key) const {
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15u >> 32) & mask_;
        while (slots_[slot].key != nullptr && slots_[slot].key != key) slot = (slot + 1) & mask_;
        return slot;
    }

    // Kept apart from the lookup, which every element makes and which then stays small.
    [[gnu::noinline]] std::size_t add(const xmlChar* name, std::size_t slot) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
            slot = slotOf(name);
        }
        slots_[slot] = {name, std::strlen(reinterpret_cast<const char*>(name)), count_++};
        return slot;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.key != nullptr) slots_[slotOf(s.key)] = s;
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(64);  // a power of two, at most half full
    std::size_t mask_ = 63;
    std::size_t count_ = 0;
};

}  // namespace platform::xml
