#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tracker::standin {

// How long the stand-in lets each call wait before handling it, up to a most, so that calls sent
// close together change the service's state in any order. A call's wait depends only on the
// seed, its method and its number among that method's calls: a run repeats with its seed, however
// the calls of different methods interleave on the wire.
class RequestJitter {
public:
    RequestJitter(std::chrono::milliseconds most, std::uint64_t seed) : most_(most), seed_(seed) {}

    // From no wait up to the most, both included.
    std::chrono::milliseconds wait(std::string_view method, std::size_t number) const;
    std::chrono::milliseconds most() const { return most_; }
    std::uint64_t seed() const { return seed_; }

private:
    std::chrono::milliseconds most_;
    std::uint64_t seed_;
};

}  // namespace tracker::standin
