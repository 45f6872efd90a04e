#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

struct NetworkInterface {
    std::string name;                                   // as the system names it ("lo", "eth0", "wlp2s0")
    std::optional<std::string> ipv4;                    // dotted address, when it has one
    std::optional<std::array<std::uint8_t, 6>> linkAddress;  // the hardware (MAC) address, when known
    bool loopback = false;
};

// Facts about the device that the phone's system answers and Linux does not have in the same
// form. The real answers on Linux:
// - hardwareModel: the machine field of uname ("x86_64"), which names no phone model;
// - isTablet: false: the program plays a phone;
// - appVersion: the program's build version, "1.0";
// - homeFolder: the application's home, $TRACKER_HOME when set, else $XDG_DATA_HOME/tracker,
//   else ~/.local/share/tracker, else the configuration folder (the documents folder and the
//   photo album lie inside it);
// - preferredLanguages: from $LANGUAGE (":"-separated), else $LC_ALL, $LC_MESSAGES, $LANG, written
//   as language tags ("zh_CN.UTF-8" becomes "zh-CN"); "en" when none is set or it is "C"/"POSIX";
// - networkInterfaces: the system's interfaces in its own order and under their Linux names, so
//   the phone's "en0"/"en1" are not among them on a usual Linux machine.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual std::string hardwareModel() const = 0;
    virtual bool isTablet() const = 0;
    virtual std::string appVersion() const = 0;
    virtual std::string homeFolder() const = 0;
    virtual std::vector<std::string> preferredLanguages() const = 0;
    virtual std::vector<NetworkInterface> networkInterfaces() const = 0;
};

// The Linux answers above.
class SystemDeviceInfo final : public DeviceInfo {
public:
    std::string hardwareModel() const override;
    bool isTablet() const override { return false; }
    std::string appVersion() const override { return "1.0"; }
    std::string homeFolder() const override;
    std::vector<std::string> preferredLanguages() const override;
    std::vector<NetworkInterface> networkInterfaces() const override;
};

// Answers set by a test.
class FixedDeviceInfo final : public DeviceInfo {
public:
    std::string model = "iPhone4,1";
    bool tablet = false;
    std::string version = "1.0";
    std::string home = "/tmp";
    std::vector<std::string> languages{"zh-Hans"};
    std::vector<NetworkInterface> interfaces;

    std::string hardwareModel() const override { return model; }
    bool isTablet() const override { return tablet; }
    std::string appVersion() const override { return version; }
    std::string homeFolder() const override { return home; }
    std::vector<std::string> preferredLanguages() const override { return languages; }
    std::vector<NetworkInterface> networkInterfaces() const override { return interfaces; }
};

// The installed device facts: SystemDeviceInfo unless a test installed others.
DeviceInfo& deviceInfo();
void installDeviceInfo(std::shared_ptr<DeviceInfo> info);

}  // namespace platform::kits
