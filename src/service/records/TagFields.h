#pragma once

#include <cstdint>
#include <string_view>

namespace tracker {

// What each kind of answer makes of one tag: byte k holds the Car::Field that Car::Answer k fills
// from the tag, or Car::fieldCount when that kind reads no field from it. Found once per distinct
// tag of an answer, so a record's fields are found without reading its tags again.
using TagFields = std::uint64_t;

TagFields tagFieldsOf(std::string_view tag);

}  // namespace tracker
