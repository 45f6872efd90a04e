// Writes a placeholder PNG for every image the manifest names, so that the program and a person
// looking at the build have a picture for each (the artwork itself is not part of the sources).
//   tracker-placeholders MANIFEST OUTPUT_FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/ui/ImageStore.h"

namespace {

// Manifest names are relative paths; anything that could leave the output folder is skipped.
bool staysInside(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute()) return false;
    for (const auto& part : name) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " MANIFEST OUTPUT_FOLDER\n";
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::filesystem::path output(argv[2]);
    int failures = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::filesystem::path file(line);
        if (!staysInside(file)) {
            std::cerr << "skipped " << line << "\n";
            continue;
        }
        // The pictures are PNG whatever the manifest's extension, and are named so.
        if (file.extension() != ".png") file += ".png";
        std::error_code error;
        std::filesystem::create_directories((output / file).parent_path(), error);
        const auto image = platform::ui::ImageStore::placeholder(line);
        if (!image || !image->writePng(output / file)) {
            std::cerr << "cannot write " << (output / file).string() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
