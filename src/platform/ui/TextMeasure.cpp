/*
 * Measures and lays out text with Pango through one lazily built catalog. The catalog holds a
 * cairo font map, a context on that map and the lowercased names of the installed families. layout
 * builds a PangoLayout from UTF-8 with invalid bytes repaired and a font description that falls
 * back to the default family for unknown names. It then applies wrapping at the width and either a
 * line cap or a height cap, with the end ellipsized. sizeOf takes that layout's logical extents,
 * clamps them to the limits and rounds each side up.
 */
#include "platform/ui/TextMeasure.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>

namespace platform::ui {

namespace {

// Beyond this a side counts as unlimited (and would overflow Pango's integer units).
constexpr double kUnlimited = 1e6;

// Case is folded one byte at a time, which lets hasFont and the fallback check ignore case.
std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Zero, negative, NaN (every comparison is false) and anything from 1e6 up all mean no limit: a
// width of 0 does not wrap, while a width of 240 wraps.
bool limits(double side) { return side > 0 && side < kUnlimited; }

struct GObjectUnref {
    void operator()(void* p) const { g_object_unref(p); }
};

class FontCatalog {
public:
    // The initializer relies on declaration order: map_ is built before context_ uses it, and it
    // is destroyed after context_.
    FontCatalog() : map_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(map_.get())) {
        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(map_.get(), &families, &count);
        for (int i = 0; i < count; ++i) families_.insert(lowered(pango_font_family_get_name(families[i])));
        // The caller owns only the array of family pointers, so only the array is freed.
        g_free(families);
    }

    static FontCatalog& instance() {
        // Built once on first use and kept until the program ends.
        static FontCatalog catalog;
        return catalog;
    }

    bool has(std::string_view family) const { return families_.contains(lowered(family)); }
    PangoContext* context() const { return context_.get(); }

private:
    std::unique_ptr<PangoFontMap, GObjectUnref> map_;
    std::unique_ptr<PangoContext, GObjectUnref> context_;
    std::set<std::string> families_;
};

}  // namespace

bool TextMeasure::hasFont(std::string_view fontName) { return FontCatalog::instance().has(fontName); }

void TextLayoutFree::operator()(PangoLayout* layout) const { g_object_unref(layout); }

TextLayout TextMeasure::layout(std::string_view text, const Font& font, Size maxSize, int maxLines) {
    auto& catalog = FontCatalog::instance();
    TextLayout layout(pango_layout_new(catalog.context()));
    // Texts come from the service too: bad bytes become replacement characters, not warnings.
    std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())),
                                                    &g_free);
    // -1 is passed because g_utf8_make_valid returns a nul-terminated copy.
    pango_layout_set_text(layout.get(), valid.get(), -1);

    // A name that is not installed measures in the default family. The bold system name only adds
    // bold weight to whichever family results.
    const std::string family = catalog.has(font.name) ? font.name : kDefaultFamily;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    if (font.name == Font::kBoldSystem) pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
    // The size is in Pango units: a 17-point font becomes 17 × 1024 = 17408.
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);

    if (limits(maxSize.width)) {
        // The width is set only for a real limit. Without it each paragraph stays on one line.
        // WORD_CHAR breaks inside a word only when that word alone is too wide.
        pango_layout_set_width(layout.get(), static_cast<int>(maxSize.width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    if (maxLines > 0) {
        // A negative height tells Pango the maximum number of lines, so maxLines 2 becomes -2,
        // with the last line ellipsized. This takes precedence over maxSize.height.
        pango_layout_set_height(layout.get(), -maxLines);
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    } else if (limits(maxSize.height)) {
        pango_layout_set_height(layout.get(), static_cast<int>(maxSize.height * PANGO_SCALE));
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    return layout;
}

Size TextMeasure::sizeOf(std::string_view text, const Font& font, Size maxSize) {
    // Empty text and a font size of zero, below zero or NaN give 0 x 0 without touching Pango.
    if (text.empty() || !(font.size > 0)) return {};
    const auto laidOut = layout(text, font, maxSize);
    PangoRectangle logical{};
    // Logical extents include line spacing, not just the inked glyphs.
    pango_layout_get_extents(laidOut.get(), nullptr, &logical);
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    if (limits(maxSize.width)) width = std::min(width, maxSize.width);
    if (limits(maxSize.height)) height = std::min(height, maxSize.height);
    // An extent of 101.3 x 20.2 becomes 102 x 21.
    return {std::ceil(width), std::ceil(height)};
}

}  // namespace platform::ui

// Fontconfig keeps a few blocks of its configuration until the process ends; the leak checker of
// sanitizer builds would report them in every program that measures text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
