#pragma once

#include <string>

#include "service/records/Car.h"

namespace tracker {

// The status line of a device's callout: state, heading, speed and ignition, or battery for the
// sleep models. Pure: reads only the record.
struct CalloutStatusLine {
    std::string text;
    // The device has no satellite fix yet: the text is "状态:基站" and the screen may give its
    // first-fix hint.
    bool firstFix = false;
    // The plain offline text of a device that also sleeps.
    bool dormant = false;

    static CalloutStatusLine forCar(const Car& car);
    // The monitor map's wording: ",ACC:开"/",ACC:熄火", offline by the status text alone, and
    // battery lines for fewer models.
    static CalloutStatusLine forMonitor(const Car& car);
};

}  // namespace tracker
