// The fonts of a platform without fontconfig (the browser, a phone): the font rules read from a
// fontconfig file, and the faces registered from the font files found beside it, each known by
// its own family name, weight and metrics. A name resolves to the faces to draw with, first
// choice first.
#pragma once

#include "engine/render/FontConfigRules.h"
#include "engine/render/FontFileInfo.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FontFaceSet {
public:
    struct Face {
        std::string path;
        FontFileInfo info;
    };

    // Reads the rules file; false (and says why on stderr) when it cannot be read or parsed.
    // `directory` is the file's own folder, where its fonts are looked for.
    bool addRules(const std::string& path, std::string& directory);
    // Registers the font file's first face; null (and says why) for bytes no font reader knows.
    const Face* addFace(const std::string& path, const std::vector<uint8_t>& bytes);
    // Whether the file was read already (a rules file or a font file).
    bool known(const std::string& path) const { return m_readFiles.count(path) != 0; }

    // The face of `family` nearest to `weight`, or null.
    const Face* faceFor(const std::string& family, int weight) const;
    // The registered faces of the name's families, in the rules' order, each once.
    std::vector<const Face*> chainFor(const std::string& fontName) const;
    // How many registered faces share the family's name.
    int facesOf(const std::string& family) const;

    const FontConfigRules& rules() const { return m_rules; }
    static bool isFontFileName(const std::string& name);

private:
    FontConfigRules m_rules;
    std::deque<Face> m_faces; // a face stays where it is: callers keep pointers
    std::set<std::string> m_readFiles;
};

} // namespace engine
