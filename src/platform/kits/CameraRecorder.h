#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kits/Camera.h"

namespace platform::kits {

// A camera for tests: its input, torch and flash are as the test sets them; every call is
// recorded as one line ("start", "stop", "lock", "torch on", "flash off", "unlock"), and the
// test hands frames' codes to the running session with deliver().
class CameraRecorder final : public Camera {
public:
    bool canMakeInput() const override { return input; }
    void startRunning(CaptureSettings s) override {
        settings_ = std::move(s);
        running_ = true;
        asked_.push_back("start");
    }
    void stopRunning() override {
        running_ = false;
        asked_.push_back("stop");
    }
    bool isRunning() const override { return running_; }
    bool hasTorch() const override { return torch; }
    bool hasFlash() const override { return flash; }
    bool lockForConfiguration() override {
        asked_.push_back("lock");
        return true;
    }
    void setTorchMode(bool on) override { asked_.push_back(on ? "torch on" : "torch off"); }
    void setFlashMode(bool on) override { asked_.push_back(on ? "flash on" : "flash off"); }
    void unlockForConfiguration() override { asked_.push_back("unlock"); }

    // What a running session's callback gets; false when no session runs.
    bool deliver(const std::vector<MetadataObject>& objects) {
        if (!running_ || !settings_.callback) return false;
        settings_.callback(objects);
        return true;
    }

    const CaptureSettings& settings() const { return settings_; }
    const std::vector<std::string>& asked() const { return asked_; }

    bool input = true;
    bool torch = true;
    bool flash = true;

private:
    CaptureSettings settings_;
    bool running_ = false;
    std::vector<std::string> asked_;
};

}  // namespace platform::kits
