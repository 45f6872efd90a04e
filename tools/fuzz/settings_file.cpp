// Reads arbitrary bytes as the settings file and every setting through its reader.
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tracker-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        platform::setLogSink([](std::string_view) {});
        return std::filesystem::path(pattern);
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = platform::Settings::fileIn(folder());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto settings = platform::Settings::load([](const std::string& name) -> std::optional<std::string> {
        if (name == "TRACKER_CONFIG_DIR") return folder().string();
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
