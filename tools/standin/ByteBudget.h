#pragma once

#include <cstddef>

namespace tracker::standin {

// The bytes all connections of a server may hold at once: requests read and answers not yet
// taken by their clients. What a connection takes it gives back once it no longer holds it.
// Used on the server's loop thread only.
class ByteBudget {
public:
    explicit ByteBudget(std::size_t most) : most_(most) {}

    // Whether `bytes` more fit; when they do they count as held.
    bool take(std::size_t bytes);
    void giveBack(std::size_t bytes);

private:
    std::size_t most_;
    std::size_t held_ = 0;
};

}  // namespace tracker::standin
