// Texts on Android: the font rules file (fonts.conf) is read here, as on the web, and the faces
// are the font files in the "fonts" folder beside it in the app's package; the host draws each
// text block with them (Canvas on a phone, the JDK's 2D drawing in the test host), laying it out
// by the desktop's rules with the line metrics FreeType gives those files, handed over from here.
#pragma once

#include "engine/render/FontConfigRules.h"
#include "engine/render/FontFileInfo.h"
#include "engine/render/FontRasterizer.h"

#include <set>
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
    struct Face {
        std::string path; // as FileUtils reads it
        std::string name; // resource name, as the host reads it
        FontFileInfo info;
    };

    void addFontsIn(const std::string& directory);
    const Face* faceFor(const std::string& family, int weight) const;
    std::vector<const Face*> chainFor(const std::string& fontName) const;

    FontConfigRules m_rules;
    std::vector<Face> m_faces;
    std::set<std::string> m_readFiles;
};

} // namespace engine
