// Texts on Android: the font rules file (fonts.conf) is read here, as on the web, and the faces
// are the font files in the "fonts" folder beside it in the app's package; the host draws each
// text block with them (Canvas on a phone, the JDK's 2D drawing in the test host), laying it out
// by the desktop's rules with the line metrics FreeType gives those files, handed over from here.
#pragma once

#include "engine/render/FontFaceSet.h"
#include "engine/render/FontRasterizer.h"

#include <string>
#include <vector>

namespace engine {

class HostFontRasterizer : public FontRasterizer {
public:
    Image render(const TextRequest& request) override;
    std::string resolveFontFile(const std::string& fontName) override;
    // Reading the same file again changes nothing and answers true.
    bool addFontConfigFile(const std::string& path) override;

private:
    void addFontsIn(const std::string& directory);
    // The faces to draw the name with; any face at all when the rules name none that is here.
    std::vector<const FontFaceSet::Face*> chainFor(const std::string& fontName) const;

    FontFaceSet m_fonts;
    const FontFaceSet::Face* m_first = nullptr;
};

} // namespace engine
