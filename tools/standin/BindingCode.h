#pragma once

#include <optional>
#include <string>

namespace tracker::standin {

// The picture the service's binding page serves: the QR code of a binding text.
class BindingCode {
public:
    static constexpr int kModulePixels = 8;
    // The blank border around the code, in modules, that a reader needs to find it.
    static constexpr int kQuietModules = 4;

    // The text an account's code holds.
    static std::string textFor(const std::string& vid) { return "wxbd:" + vid; }
    // A PNG of the QR code of the text, black modules on white; none when no code holds the text.
    static std::optional<std::string> png(const std::string& text);
};

}  // namespace tracker::standin
