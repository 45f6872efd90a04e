#include "platform/ui/PlaceholderImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/TextMeasure.h"

namespace platform::ui {

namespace {

constexpr int kPixels = 64;
constexpr double kCornerPixels = 10;
constexpr double kLargestFont = 14;
constexpr double kSmallestFont = 6;
// A panel too small for a label of this size shows none: its colour tells it apart.
constexpr double kSmallestPanelFont = 10;
const Color kLabelColor = Color::rgb(0.12, 0.12, 0.12);

// The largest font from `largest` down to `smallest`, a point at a time, in which the label fits
// the room; none when it fits in none.
std::optional<Font> fittedFont(const std::string& label, const Rect& room, double largest, double smallest) {
    const double step = largest / kLargestFont;
    for (Font font = Font::system(largest); font.size >= smallest - 1e-9; font.size -= step) {
        if (TextMeasure::sizeOf(label, font, {room.width, 0}).height <= room.height) return font;
    }
    return std::nullopt;
}

// FNV-1a: the same number for the same name on every machine and run.
std::uint32_t stableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// A colour of the hue (degrees) at a fixed saturation and value, light enough to read text on.
Color hueColor(double hue) {
    constexpr double kSaturation = 0.55;
    constexpr double kValue = 0.85;
    const double chroma = kValue * kSaturation;
    const double sector = hue / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    const double m = kValue - chroma;
    return Color::rgb(r + m, g + m, b + m);
}

std::string_view stem(std::string_view name) {
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    if (const auto at = name.rfind('@'); at != std::string_view::npos && at > 0) name = name.substr(0, at);
    return name;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Words of the name split at "_", "-", spaces and where a capital follows a small letter.
std::vector<std::string> words(std::string_view name) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_' || c == '-' || c == ' ') {
            out.emplace_back();
            continue;
        }
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (capital && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])) != 0) out.emplace_back();
        out.back() += c;
    }
    std::erase(out, std::string());
    return out;
}

// Parts every picture of a kind carries, which tell nothing about the one picture.
bool isNoise(const std::string& word) {
    static constexpr std::array<std::string_view, 9> kNoise = {"btn", "nor", "down", "img", "icon",
                                                               "bg", "qrcode", "titlebar", "Img"};
    return std::find(kNoise.begin(), kNoise.end(), word) != kNoise.end();
}

// The non-ASCII characters of a word, or the word itself when it has none or is a number.
std::string chinesePart(const std::string& word) {
    std::string out;
    for (char c : word) {
        if (static_cast<unsigned char>(c) >= 0x80) out += c;
    }
    return out.empty() && std::all_of(word.begin(), word.end(), isAsciiDigit) ? word : out;
}

}  // namespace

Color PlaceholderImage::colorOf(std::string_view name) { return hueColor(stableHash(name) % 360); }

std::string PlaceholderImage::labelOf(std::string_view name) {
    const std::string_view base = stem(name);
    const bool chinese = std::any_of(base.begin(), base.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string label;
    for (const auto& word : words(base)) {
        const std::string part = chinese ? chinesePart(word) : (isNoise(word) ? std::string() : word);
        if (part.empty()) continue;
        if (!label.empty()) label += ' ';
        label += part;
    }
    return label.empty() ? std::string(base) : label;
}

std::optional<Image> PlaceholderImage::make(std::string_view name) {
    const double scale = ImageStore::scaleOf(name);
    const Color color = colorOf(name);
    const std::string label = labelOf(name);
    const double side = kPixels / scale;
    return Image::painted(kPixels, kPixels, scale, [&](cairo_t* cr) {
        Canvas canvas(cr);
        const Rect square{0, 0, side, side};
        canvas.fill(square, color, kCornerPixels / scale);
        // The label keeps to the lower part, so the square's colour still shows in the middle.
        const Rect room{2, side * 0.55, side - 4, side * 0.45 - 2};
        const Font font = fittedFont(label, room, kLargestFont / scale, kSmallestFont / scale)
                              .value_or(Font::system(kSmallestFont / scale));
        canvas.text(label, font, kLabelColor, room, TextAlignment::Center, 0);
    });
}

void PlaceholderImage::paintPanel(Canvas& canvas, std::string_view name, const Rect& rect) {
    canvas.fill(rect, colorOf(name));
    const std::string label = labelOf(name);
    const Rect room{rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4};
    if (const auto font = fittedFont(label, room, kLargestFont, kSmallestPanelFont)) {
        canvas.text(label, *font, kLabelColor, room, TextAlignment::Center, 0);
    }
}

}  // namespace platform::ui
