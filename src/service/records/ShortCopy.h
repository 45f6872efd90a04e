#pragma once

#include <cstddef>
#include <cstring>

namespace tracker {

namespace detail {

// Copies `size` bytes, N <= size <= 2N, as a first and a last word that may overlap.
template <std::size_t N>
void copyEnds(char* to, const char* from, std::size_t size) {
    char head[N], tail[N];
    std::memcpy(head, from, N);
    std::memcpy(tail, from + size - N, N);
    std::memcpy(to, head, N);
    std::memcpy(to + size - N, tail, N);
}

}  // namespace detail

// Copies `size` bytes that do not overlap. Answers are mostly texts of a few bytes, for which a
// library call costs more than the copy: those are moved in two overlapping words, read and
// written within their bounds only.
inline void shortCopy(char* to, const char* from, std::size_t size) {
    if (size > 32) {
        std::memcpy(to, from, size);
    } else if (size > 16) {
        detail::copyEnds<16>(to, from, size);
    } else if (size >= 8) {
        detail::copyEnds<8>(to, from, size);
    } else if (size >= 4) {
        detail::copyEnds<4>(to, from, size);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

}  // namespace tracker
