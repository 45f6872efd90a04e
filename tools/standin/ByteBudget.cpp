/*
 * Keeps a running count of held bytes that take never lets exceed the ceiling.
 */
#include "standin/ByteBudget.h"

namespace tracker::standin {

bool ByteBudget::take(std::size_t bytes) {
    // held_ never exceeds most_, so this subtraction cannot wrap.
    if (bytes > most_ - held_) return false;
    held_ += bytes;
    return true;
}

void ByteBudget::giveBack(std::size_t bytes) { held_ -= bytes < held_ ? bytes : held_; }

}  // namespace tracker::standin
