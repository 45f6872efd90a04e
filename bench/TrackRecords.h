#pragma once

// What the replay makes of a history answer before drawing: the envelope read, each item a
// record kept in place.
#include <string_view>
#include <vector>

#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace bench {

inline std::vector<tracker::Car> trackRecords(std::string_view bytes) {
    const tracker::GpsEnvelope envelope = tracker::GpsEnvelope::parse(bytes);
    std::vector<tracker::Car> track;
    track.reserve(envelope.items().size());
    for (const auto& item : envelope.items()) {
        track.push_back(tracker::Car::withItem(item, tracker::Car::Answer::history));
    }
    return track;
}

}  // namespace bench
