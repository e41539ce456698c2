// What the browser's font loading cannot tell: a TrueType or OpenType file's family name, weight
// and vertical metrics, read from its own tables. The web text rasterizer names each face it
// registers after the file's family, and spaces lines the way FreeType does for the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct FontFileInfo {
    std::string family; // the typographic family, else the legacy one
    int weight = 400;   // CSS scale (400 regular, 700 bold)
    bool italic = false;
    int unitsPerEm = 0;
    int ascender = 0;  // font units, up positive
    int descender = 0; // font units, negative below the baseline
    int lineGap = 0;

    // The first face of a .ttf, .otf or .ttc file; empty for anything else or a damaged table.
    static std::optional<FontFileInfo> parse(const uint8_t* bytes, size_t size);

    // Pixel metrics at `pixelSize` pixels per em, rounded up as FreeType and SDL_ttf do.
    int ascentPixels(int pixelSize) const;
    int heightPixels(int pixelSize) const;   // ascent to descent
    int lineSkipPixels(int pixelSize) const; // baseline to baseline
};

} // namespace engine
