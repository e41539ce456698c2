// Measures texts with the fonts the game draws with: the family "Arial" through fontconfig with
// the game's font rules added (Quicksand, and a rounded gothic for Japanese).
#pragma once

#include <map>
#include <string>

typedef struct _PangoContext PangoContext;

namespace pennow_test {

class TextMeasure {
public:
    // fontRules: a fontconfig file whose rules are added first, as the game adds them.
    TextMeasure(const std::string& family, const std::string& fontRules);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The family fontconfig picks for the requested one.
    std::string ResolvedFamily(double pixelSize);
    // The family that draws the first character of a text.
    std::string FamilyDrawing(const std::string& text, double pixelSize);
    // Whether the font rules file was read.
    bool RulesLoaded() const { return m_rulesLoaded; }

    // Width of one line drawn as a single label.
    double LineWidth(const std::string& line, double pixelSize);
    // Width of one line drawn one label per character, as the running-text node does.
    double PerCharacterWidth(const std::string& line, double pixelSize);
    // Characters of the line that no installed font can draw.
    int MissingGlyphs(const std::string& line, double pixelSize);

private:
    struct Extent {
        double width;
        int unknown;
    };
    Extent Measure(const std::string& text, double pixelSize);

    std::string m_family;
    bool m_rulesLoaded = false;
    PangoContext* m_context;
    std::map<std::pair<std::string, double>, Extent> m_cache;
};

} // namespace pennow_test
