#include "engine/render/android/HostFontRasterizer.h"

#include "engine/platform/android/AndroidHost.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isFontFile(const std::string& name) {
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

int alignOf(TextHAlign a) {
    return a == TextHAlign::Left ? 0 : a == TextHAlign::Right ? 2 : 1;
}

int alignOf(TextVAlign a) {
    return a == TextVAlign::Top ? 0 : a == TextVAlign::Bottom ? 2 : 1;
}

} // namespace

FontRasterizer* FontRasterizer::shared() {
    static FontRasterizer* rasterizer = new HostFontRasterizer();
    return rasterizer;
}

bool HostFontRasterizer::addFontConfigFile(const std::string& path) {
    if (path.empty()) return false;
    if (m_readFiles.count(path)) return true;
    std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path, size_t(1) << 20);
    if (!bytes) {
        std::fprintf(stderr, "fonts: cannot read %s\n", path.c_str());
        return false;
    }
    std::string dir = directoryOf(path);
    std::string why;
    if (!m_rules.add(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), dir,
                     &why)) {
        std::fprintf(stderr, "fonts: %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    m_readFiles.insert(path);
    addFontsIn(dir + "/fonts");
    for (const std::string& d : m_rules.directories())
        addFontsIn(d);
    fontsChanged();
    return true;
}

void HostFontRasterizer::addFontsIn(const std::string& directory) {
    AndroidHost* host = AndroidHost::current();
    std::optional<std::string> folder = FileUtils::shared()->resourceNameOf(directory);
    if (!host || !folder) return; // only the package's own folders can be listed
    std::vector<std::string> names = host->assetList(*folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!isFontFile(name)) continue;
        std::string path = directory + "/" + name;
        if (m_readFiles.count(path)) continue;
        std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
        std::optional<FontFileInfo> info =
            bytes ? FontFileInfo::parse(bytes->data(), bytes->size()) : std::nullopt;
        if (!info) {
            std::fprintf(stderr, "fonts: %s is not a font file this reader knows\n", path.c_str());
            continue;
        }
        m_readFiles.insert(path);
        m_faces.push_back({path, *folder + "/" + name, *info});
    }
}

const HostFontRasterizer::Face* HostFontRasterizer::faceFor(const std::string& family, int weight) const {
    const Face* best = nullptr;
    for (const Face& face : m_faces) {
        if (!sameName(face.info.family, family)) continue;
        if (!best || std::abs(face.info.weight - weight) < std::abs(best->info.weight - weight)) best = &face;
    }
    return best;
}

// The faces in the rules' order of families, each once; any face at all when none is named.
std::vector<const HostFontRasterizer::Face*> HostFontRasterizer::chainFor(const std::string& fontName) const {
    FontConfigRules::Match match = m_rules.resolve(fontName);
    std::vector<const Face*> chain;
    for (const std::string& family : match.families)
        if (const Face* face = faceFor(family, match.weight))
            if (std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
    if (chain.empty() && !m_faces.empty()) chain.push_back(&m_faces.front());
    return chain;
}

std::string HostFontRasterizer::resolveFontFile(const std::string& fontName) {
    std::vector<const Face*> chain = chainFor(fontName);
    return chain.empty() ? std::string() : chain.front()->path;
}

Image HostFontRasterizer::render(const TextRequest& rq) {
    AndroidHost* host = AndroidHost::current();
    if (rq.text.empty() || !host) return Image();
    std::vector<const Face*> chain = chainFor(rq.fontName);
    if (chain.empty()) {
        std::fprintf(stderr, "engine: no font found for \"%s\"\n", rq.fontName.c_str());
        return Image();
    }
    AndroidHost::TextBlock block;
    block.text = rq.text;
    block.pixelSize = std::max(1, int(std::lround(rq.pixelSize)));
    for (const Face* face : chain) {
        block.fonts.push_back(face->name);
        block.ascents.push_back(face->info.ascentPixels(block.pixelSize));
    }
    block.lineHeight = chain.front()->info.heightPixels(block.pixelSize);
    block.lineSkip = chain.front()->info.lineSkipPixels(block.pixelSize);
    block.width = std::max(0, int(std::lround(rq.dimensions.width)));
    block.height = std::max(0, int(std::lround(rq.dimensions.height)));
    // As large a picture as a texture may be: a larger box is a caller's fault.
    if (block.width > 16384 || block.height > 16384) return Image();
    block.hAlign = alignOf(rq.hAlign);
    block.vAlign = alignOf(rq.vAlign);
    return host->drawText(block);
}

} // namespace engine
