#include "standin/RequestJitter.h"

namespace tracker::standin {

namespace {

// Spreads neighbouring inputs over the whole range (the finaliser of SplitMix64).
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a: the same on every machine and build, unlike std::hash.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::chrono::milliseconds RequestJitter::wait(std::string_view method, std::size_t number) const {
    if (most_.count() <= 0) return std::chrono::milliseconds(0);
    const std::uint64_t draw = mixed(mixed(seed_ ^ nameHash(method)) + number);
    return std::chrono::milliseconds(static_cast<long long>(draw % (static_cast<std::uint64_t>(most_.count()) + 1)));
}

}  // namespace tracker::standin
