/*
 * Measures text by laying it out with Pango in one font family, after adding fontconfig rules. The
 * constructor adds the rules and then creates the context that every later layout uses. LineWidth,
 * PerCharacterWidth and MissingGlyphs all go through Measure, which caches width and unknown-glyph
 * count by text and size. The two family queries build their own font or layout each time and
 * leave the cache alone.
 */
#include "TextMeasure.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace pennow_test {

namespace {

// Length of the UTF-8 sequence that starts with this byte, as the running-text node counts it.
size_t SequenceLength(unsigned char lead) {
    // ASCII and stray continuation bytes both count as one.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    // Never zero, so the loop in PerCharacterWidth advances on any byte.
    return 1;
}

// The caller owns the result and must free it.
PangoFontDescription* Describe(const std::string& family, double pixelSize) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    // An absolute size is in device units rather than points, so screen resolution does not alter
    // it. Pango wants it multiplied by PANGO_SCALE, which is 1024: 20 pixels become 20480.
    pango_font_description_set_absolute_size(desc, pixelSize * PANGO_SCALE);
    return desc;
}

} // namespace

namespace {
// Adds the rules before pango's font map first reads the configuration.
bool AddRules(const std::string& path) {
    // False if fontconfig cannot start or the file cannot be loaded; FcTrue makes fontconfig
    // report a file it cannot load.
    return FcInit() &&
           FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue);
}
} // namespace

// Members are initialised in the order the class declares them, so m_rulesLoaded must stay
// declared before m_context for the rules to be in place when the context is created.
TextMeasure::TextMeasure(const std::string& family, const std::string& fontRules)
    : m_family(family), m_rulesLoaded(AddRules(fontRules)),
      m_context(pango_font_map_create_context(pango_cairo_font_map_get_default())) {}

TextMeasure::~TextMeasure() {
    g_object_unref(m_context);
}

std::string TextMeasure::ResolvedFamily(double pixelSize) {
    PangoFontDescription* desc = Describe(m_family, pixelSize);
    PangoFont* font = pango_context_load_font(m_context, desc);
    pango_font_description_free(desc);
    // An empty name tells the caller that no font could be loaded.
    if (!font) return std::string();
    PangoFontDescription* got = pango_font_describe(font);
    std::string family = pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "";
    pango_font_description_free(got);
    g_object_unref(font);
    return family;
}

std::string TextMeasure::FamilyDrawing(const std::string& text, double pixelSize) {
    PangoLayout* layout = pango_layout_new(m_context);
    PangoFontDescription* desc = Describe(m_family, pixelSize);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    std::string family;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // An empty text has no run, which leaves the family empty. The run and its font belong to the
    // layout, so the name is copied out before the layout is released.
    if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) {
        PangoFontDescription* got = pango_font_describe(run->item->analysis.font);
        if (const char* f = pango_font_description_get_family(got)) family = f;
        pango_font_description_free(got);
    }
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    return family;
}

TextMeasure::Extent TextMeasure::Measure(const std::string& text, double pixelSize) {
    // The family is not part of the key because it is fixed for the life of the object.
    auto key = std::make_pair(text, pixelSize);
    auto it = m_cache.find(key);
    if (it != m_cache.end()) return it->second;
    PangoLayout* layout = pango_layout_new(m_context);
    PangoFontDescription* desc = Describe(m_family, pixelSize);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoRectangle logical;
    // The logical rectangle follows the advance widths, so spaces count towards the width; the ink
    // rectangle would leave out blank edges.
    pango_layout_get_extents(layout, nullptr, &logical);
    Extent extent{double(logical.width) / PANGO_SCALE, pango_layout_get_unknown_glyphs_count(layout)};
    g_object_unref(layout);
    return m_cache.emplace(key, extent).first->second;
}

double TextMeasure::LineWidth(const std::string& line, double pixelSize) {
    return line.empty() ? 0.0 : Measure(line, pixelSize).width;
}

double TextMeasure::PerCharacterWidth(const std::string& line, double pixelSize) {
    double width = 0;
    for (size_t i = 0; i < line.size();) {
        size_t n = SequenceLength(static_cast<unsigned char>(line[i]));
        // Each character is laid out alone, so kerning and ligatures between neighbours have no
        // effect and the sum can differ from LineWidth. For "aé" the steps are 1 byte and then 2.
        // substr stops at the end of the line if the last sequence is cut short.
        width += Measure(line.substr(i, n), pixelSize).width;
        i += n;
    }
    return width;
}

int TextMeasure::MissingGlyphs(const std::string& line, double pixelSize) {
    return line.empty() ? 0 : Measure(line, pixelSize).unknown;
}

} // namespace pennow_test
