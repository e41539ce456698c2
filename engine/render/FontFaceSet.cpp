/*
 * Gathers font rules and the faces of font files, and turns a font name into an ordered list of
 * faces. addRules gives back the folder of its file, so the caller can look for fonts there and
 * pass their bytes to addFace. Both note a path only on success, and known() answers from those
 * notes. chainFor runs a name through the rules, then takes the nearest face for each family they
 * yield.
 */
#include "engine/render/FontFaceSet.h"

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "/a/b.conf" gives "/a", "/b.conf" gives "/", and a bare "b.conf" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool FontFaceSet::isFontFileName(const std::string& name) {
    // The shortest name accepted has one character before the extension, as in "a.ttf"; this also
    // keeps the substr below in range.
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

bool FontFaceSet::addRules(const std::string& path, std::string& directory) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path, size_t(1) << 20);
    if (!bytes) {
        std::fprintf(stderr, "fonts: cannot read %s\n", path.c_str());
        return false;
    }
    directory = directoryOf(path);
    std::string why;
    if (!m_rules.add(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), directory,
                     &why)) {
        std::fprintf(stderr, "fonts: %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    // Noted only after parsing, so a file that failed can be tried again.
    m_readFiles.insert(path);
    return true;
}

const FontFaceSet::Face* FontFaceSet::addFace(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::optional<FontFileInfo> info = FontFileInfo::parse(bytes.data(), bytes.size());
    if (!info) {
        std::fprintf(stderr, "fonts: %s is not a font file this reader knows\n", path.c_str());
        return nullptr;
    }
    m_readFiles.insert(path);
    m_faces.push_back({path, *info});
    return &m_faces.back();
}

const FontFaceSet::Face* FontFaceSet::faceFor(const std::string& family, int weight) const {
    const Face* best = nullptr;
    for (const Face& face : m_faces) {
        if (!sameName(face.info.family, family)) continue;
        // The strict comparison keeps the earlier face on a tie: for weight 500, faces of 400 and
        // 600 are equally near and the one registered first wins.
        if (!best || std::abs(face.info.weight - weight) < std::abs(best->info.weight - weight)) best = &face;
    }
    return best;
}

std::vector<const FontFaceSet::Face*> FontFaceSet::chainFor(const std::string& fontName) const {
    FontConfigRules::Match match = m_rules.resolve(fontName);
    std::vector<const Face*> chain;
    // Families without a registered face are skipped, so the chain may be empty. Two spellings of
    // one family, differing in case, find the same face, which is added once.
    for (const std::string& family : match.families)
        if (const Face* face = faceFor(family, match.weight))
            if (std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
    return chain;
}

int FontFaceSet::facesOf(const std::string& family) const {
    return int(std::count_if(m_faces.begin(), m_faces.end(),
                             [&](const Face& f) { return sameName(f.info.family, family); }));
}

} // namespace engine
