/*
 * Keeps one Screen for the whole process, built with defaults on first use; screen() reads it and
 * installScreen replaces it.
 */
#include "platform/ui/Screen.h"

#include <cstdlib>

namespace platform::ui {

namespace {
Screen& current() {
    static Screen s;
    return s;
}
}  // namespace

// A version with no leading number gives 0.
double Screen::systemVersionNumber() const { return std::strtod(systemVersion.c_str(), nullptr); }

const Screen& screen() { return current(); }

void installScreen(Screen s) { current() = std::move(s); }

}  // namespace platform::ui
