#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace support {

// A visible key window of 320 x 568 points on a main loop with a manual clock, and an empty
// toast queue. Move time with loop->advance().
class KeyWindowFixture : public ::testing::Test {
protected:
    KeyWindowFixture() {
        platform::installMainLoop(loop);
        platform::ui::Toast::clear();
        window->makeKeyAndVisible();
    }
    ~KeyWindowFixture() override {
        platform::ui::Toast::clear();
        platform::ui::Window::resetKey();
    }

    std::shared_ptr<platform::RunLoop> loop =
        std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
};

}  // namespace support
