#include "shell/FileCommands.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Joined.h"
#include "platform/kits/CameraStandin.h"
#include "platform/kits/CodeReader.h"
#include "platform/kits/ImagePickerController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/Window.h"
#include "shell/CommandWords.h"
#include "shell/UserFile.h"

namespace tracker::shell {

using namespace platform::ui;

namespace {

// The largest picture file the camera and the album take: far above any phone photo.
constexpr std::size_t kMostPictureBytes = 64 * 1024 * 1024;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// What a picture held: the codes read, or "no code".
std::string readingsText(const std::vector<platform::kits::MetadataObject>& objects) {
    if (objects.empty()) return "no code";
    std::vector<std::string> parts;
    for (const auto& object : objects) {
        parts.push_back(std::string(platform::kits::codeTypeName(object.type)) + " \"" + object.stringValue + "\"");
    }
    return "read " + platform::joined(parts, ", ");
}

}  // namespace

FileCommands::Outcome FileCommands::snap(std::string_view rest) {
    const std::filesystem::path file = unquoted(rest);
    if (file.empty()) return {false, "snap takes a file name"};
    // Any problem with the target ends the command before anything is drawn; only kNotRegular gets
    // the extra hint, since snap replaces nothing but a regular file.
    if (const auto problem = UserFile::problemReplacing(file); !problem.empty()) {
        const bool notRegular = problem == UserFile::kNotRegular;
        return {false, quoted(file.string()) + ": " + problem + (notRegular ? "; snap writes only over a regular file" : "")};
    }
    const auto picture = Renderer::picture(*keyWindow(), screen().scale);
    // A draw that fails and an encode that fails both leave png empty, so they end in the same
    // message.
    const auto png = picture ? picture->pngData() : std::nullopt;
    if (!png) return {false, "cannot draw the screen into " + quoted(file.string())};
    if (const auto why = UserFile::write(file, *png); !why.empty()) {
        return {false, "cannot write " + quoted(file.string()) + " (" + why + ")"};
    }
    return {true, std::filesystem::absolute(file).string() + ": " + std::to_string(picture->pixelWidth()) + " x " +
                      std::to_string(picture->pixelHeight()) + " pixels"};
}

FileCommands::Outcome FileCommands::showPicture(const UiDriver& driver, const std::string& command,
                                                std::string_view rest) {
    const std::filesystem::path file = unquoted(rest);
    if (file.empty()) return {false, command + " takes a picture file (PNG)"};
    // What is to see the picture first: without it the file is not looked at.
    auto* camera = dynamic_cast<platform::kits::CameraStandin*>(&platform::kits::camera());
    auto picker = std::dynamic_pointer_cast<platform::kits::ImagePickerController>(driver.topViewController());
    if (command == "camera" && !(camera && camera->isRunning())) return {false, "no camera is open"};
    if (command == "photo" && !picker) return {false, "no photo picker is open"};
    const auto read = UserFile::read(file, kMostPictureBytes);
    // Without bytes, read.problem tells why; bytes that do not decode give "no PNG picture"
    // instead.
    const auto picture = read.bytes ? Image::fromPng(*read.bytes) : std::nullopt;
    if (!picture) {
        const std::string name = file.string();
        return {false, "\"" + name + "\": " + (read.bytes ? std::string("no PNG picture") : read.problem)};
    }
    if (command == "camera") {
        // A show that yields no result is reported the same as a picture holding no code.
        return {true, readingsText(camera->show(*picture).value_or(std::vector<platform::kits::MetadataObject>{}))};
    }
    // The picker path looks only for QR codes, and the reading is taken before pick() hands the
    // picture on.
    auto reading = readingsText(platform::kits::CodeReader::read(*picture, {platform::kits::CodeType::QR}));
    picker->pick(*picture);
    return {true, std::move(reading)};
}

}  // namespace tracker::shell
