#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

// Insertions, deletions and replacements that turn one sequence into the other (bytes of a text,
// or its characters).
template <class Sequence>
std::size_t editDistance(const Sequence& from, const Sequence& to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

}  // namespace platform
