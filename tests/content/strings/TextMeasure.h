// Measures texts with the fonts the game draws with: the family "Arial" through fontconfig
// (Liberation Sans here), Japanese falling back to whatever covers it (IPAGothic).
#pragma once

#include <map>
#include <string>

typedef struct _PangoContext PangoContext;

namespace pennow_test {

class TextMeasure {
public:
    explicit TextMeasure(const std::string& family);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The family fontconfig picks for the requested one.
    std::string ResolvedFamily(double pixelSize);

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
    PangoContext* m_context;
    std::map<std::pair<std::string, double>, Extent> m_cache;
};

} // namespace pennow_test
