// Texts in the browser: laid out here exactly as the desktop rasterizer does (lines, wrapping,
// alignment, sizes), drawn by the canvas's own text drawing, so the browser's font fallback
// covers any script. The font rules file (fonts.conf) is read here instead of by fontconfig, and
// the font files in a "fonts" folder beside it (and in its <dir> folders) are handed to the
// browser under their own family names.
//
// Browsers load fonts asynchronously: after addFontConfigFile the platform waits for
// fontsReady() (polling from its animation frames) before the first text is drawn.
#pragma once

#include "engine/render/FontFaceSet.h"
#include "engine/render/FontRasterizer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebFontRasterizer : public FontRasterizer {
public:
    // True when every font file handed to the browser has loaded or failed to.
    static bool fontsReady();

    Image render(const TextRequest& request) override;
    std::string resolveFontFile(const std::string& fontName) override;
    // Reading the same file again changes nothing and answers true.
    bool addFontConfigFile(const std::string& path) override;

private:
    // Registers the font files in `directory`; the new faces come back with their bytes.
    void addFontsIn(const std::string& directory,
                    std::vector<std::pair<const FontFaceSet::Face*, std::vector<uint8_t>>>& added);

    FontFaceSet m_fonts;
};

} // namespace engine
