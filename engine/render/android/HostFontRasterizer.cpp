/*
 * Draws text on Android by choosing the fonts here and leaving the drawing to the host.
 * addFontConfigFile reads a rules file and registers the fonts in the folders it leads to. render
 * then resolves the name to a chain of faces, converts the request to whole pixels, and hands the
 * host the font files with metrics taken from the files themselves. With no face registered, or no
 * host, the picture is empty.
 */
#include "engine/render/android/HostFontRasterizer.h"

#include "engine/platform/android/AndroidHost.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Both overloads give the host the same codes: 0 for left or top, 1 for centre, 2 for right or
// bottom.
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
    // Reading a file twice counts as success but leaves the generation alone, so pictures already
    // rendered stay current.
    if (m_fonts.known(path)) return true;
    std::string dir;
    if (!m_fonts.addRules(path, dir)) return false;
    addFontsIn(dir + "/fonts");
    // The list covers every rules file added so far, so earlier folders are visited again;
    // addFontsIn skips the fonts it already knows.
    for (const std::string& d : m_fonts.rules().directories())
        addFontsIn(d);
    // Comes after the faces are registered, so a picture rendered under the new generation uses
    // them.
    fontsChanged();
    return true;
}

void HostFontRasterizer::addFontsIn(const std::string& directory) {
    AndroidHost* host = AndroidHost::current();
    std::optional<std::string> folder = FileUtils::shared()->resourceNameOf(directory);
    if (!host || !folder) return; // only the package's own folders can be listed
    std::vector<std::string> names = host->assetList(*folder);
    // Registration order decides m_first and ties between equally near weights, so sorting makes
    // both independent of the order in which the host lists files.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = directory + "/" + name;
        if (!FontFaceSet::isFontFileName(name) || m_fonts.known(path)) continue;
        std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
        if (!bytes) {
            std::fprintf(stderr, "fonts: cannot read %s\n", path.c_str());
            continue;
        }
        const FontFaceSet::Face* face = m_fonts.addFace(path, *bytes);
        // addFace gives null for a file it cannot parse, so this stays open until the first usable
        // font.
        if (!m_first) m_first = face;
    }
}

std::vector<const FontFaceSet::Face*> HostFontRasterizer::chainFor(const std::string& fontName) const {
    std::vector<const FontFaceSet::Face*> chain = m_fonts.chainFor(fontName);
    // A name whose families are all unregistered is drawn with the first registered face instead
    // of not at all.
    if (chain.empty() && m_first) chain.push_back(m_first);
    return chain;
}

std::string HostFontRasterizer::resolveFontFile(const std::string& fontName) {
    std::vector<const FontFaceSet::Face*> chain = chainFor(fontName);
    return chain.empty() ? std::string() : chain.front()->path;
}

Image HostFontRasterizer::render(const TextRequest& rq) {
    AndroidHost* host = AndroidHost::current();
    if (rq.text.empty() || !host) return Image();
    std::vector<const FontFaceSet::Face*> chain = chainFor(rq.fontName);
    if (chain.empty()) {
        std::fprintf(stderr, "engine: no font found for \"%s\"\n", rq.fontName.c_str());
        return Image();
    }
    AndroidHost::TextBlock block;
    block.text = rq.text;
    // Rounds to the nearest pixel and never below 1: 15.5 becomes 16, and 0.2 becomes 1.
    block.pixelSize = std::max(1, int(std::lround(rq.pixelSize)));
    // fonts and ascents run in parallel: entry i of both describes the same face, in order of
    // preference.
    for (const FontFaceSet::Face* face : chain) {
        // The host opens the packaged file by its resource name.
        block.fonts.push_back(FileUtils::shared()->resourceNameOf(face->path).value_or(face->path));
        block.ascents.push_back(face->info.ascentPixels(block.pixelSize));
    }
    // Line metrics come from the first face alone, so falling back to another font for some
    // characters does not change the spacing asked for.
    block.lineHeight = chain.front()->info.heightPixels(block.pixelSize);
    block.lineSkip = chain.front()->info.lineSkipPixels(block.pixelSize);
    // Zero still means "as large as the text"; a negative size is treated the same way.
    block.width = std::max(0, int(std::lround(rq.dimensions.width)));
    block.height = std::max(0, int(std::lround(rq.dimensions.height)));
    // As large a picture as a texture may be: a larger box is a caller's fault.
    if (block.width > 16384 || block.height > 16384) return Image();
    block.hAlign = alignOf(rq.hAlign);
    block.vAlign = alignOf(rq.vAlign);
    return host->drawText(block);
}

} // namespace engine
