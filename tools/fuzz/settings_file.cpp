// Reads arbitrary bytes as the settings file and every setting through its reader.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace {

// A configuration folder of its own for one input, gone with it, so that no run leaves one behind
// in the temporary folder however it ends between inputs.
class ConfigFolder {
public:
    ConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tracker-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) abort();
        path_ = pattern;
    }
    ~ConfigFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogSink([](std::string_view) {});
    const ConfigFolder folder;
    const auto file = platform::Settings::fileIn(folder.path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto settings = platform::Settings::load([&folder](const std::string& name) -> std::optional<std::string> {
        if (name == "TRACKER_CONFIG_DIR") return folder.path().string();
        return std::nullopt;
    });
    for (const auto& d : platform::Settings::definitions()) {
        switch (d.kind) {
        case platform::Settings::Kind::Text: (void)settings.value(d.name); break;
        case platform::Settings::Kind::Seconds: (void)settings.seconds(d.name); break;
        case platform::Settings::Kind::Bytes: (void)settings.bytes(d.name); break;
        case platform::Settings::Kind::Pixels: (void)settings.pixels(d.name); break;
        case platform::Settings::Kind::Secret: (void)settings.secret(d.name); break;
        }
    }
    return 0;
}
