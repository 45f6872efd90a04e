// Reads arbitrary bytes as a form-route answer and every item into device records of each kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

// Each item becomes a record under all four answer kinds, then every field is viewed and one field
// is written, so the input reaches parsing, conversion, reading and writing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto envelope = tracker::GpsEnvelope::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& item : envelope.items()) {
        (void)item.text("tname");
        for (auto kind : {tracker::Car::Answer::list, tracker::Car::Answer::liveTab, tracker::Car::Answer::history,
                          tracker::Car::Answer::soapTerminalSingle}) {
            auto car = tracker::Car::carWithItem(item, kind);
            // Field values run from 0 to fieldCount - 1.
            for (int f = 0; f < tracker::Car::fieldCount; ++f) (void)car->view(static_cast<tracker::Car::Field>(f));
            car->set(tracker::Car::stat, "1");
        }
    }
    return 0;
}
