/*
 * Reads a font's family, weight, slant and vertical metrics by following the table directory in
 * the file's bytes. parse() picks a face, locates its tables with findTable and reads fixed
 * positions in them. One Reader is shared by the whole parse, so its `ok` flag gathers failures
 * from all the helpers. The pixel methods later scale the stored font units to a size.
 */
#include "engine/render/FontFileInfo.h"

#include "engine/base/Utf8.h"

#include <cmath>

namespace engine {

namespace {

// Bounds-checked big-endian reads; a read past the end marks the whole parse as failed.
struct Reader {
    const uint8_t* data;
    size_t size;
    bool ok = true;

    uint32_t u(size_t at, int bytes) {
        // Compares by subtraction, so that a large offset from the file cannot wrap around in a
        // sum. `ok` is not set back to true, so callers can do several reads and check once.
        if (at > size || size - at < size_t(bytes)) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | data[at + i];
        return v;
    }
    uint16_t u16(size_t at) { return uint16_t(u(at, 2)); }
    int16_t s16(size_t at) { return int16_t(u(at, 2)); }
    uint32_t u32(size_t at) { return u(at, 4); }
};

struct Table {
    size_t offset = 0;
    size_t length = 0;
    bool found = false;
};

// The directory has 16-byte records from byte 12 of the face. Table offsets count from the start
// of the file, not of the face, which matters in a collection. A table reaching past the file's
// end is reported as not found.
Table findTable(Reader& r, size_t face, const char tag[4]) {
    uint16_t count = r.u16(face + 4);
    for (uint16_t i = 0; i < count && r.ok; ++i) {
        size_t rec = face + 12 + size_t(i) * 16;
        uint32_t t = r.u32(rec);
        uint32_t want = uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 |
                        uint32_t(uint8_t(tag[2])) << 8 | uint8_t(tag[3]);
        if (t != want) continue;
        Table table{r.u32(rec + 8), r.u32(rec + 12), true};
        if (table.offset > r.size || r.size - table.offset < table.length) return {};
        return table;
    }
    return {};
}

// nameID 16 (typographic family) when present, else 1; English Windows names first, then Mac
// Roman ones, as fontconfig's first family would be.
std::string familyName(Reader& r, const Table& name) {
    if (!name.found) return {};
    uint16_t count = r.u16(name.offset + 2);
    size_t strings = name.offset + r.u16(name.offset + 4);
    std::string best;
    int bestRank = -1;
    for (uint16_t i = 0; i < count && r.ok; ++i) {
        size_t rec = name.offset + 6 + size_t(i) * 12;
        uint16_t platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4);
        uint16_t id = r.u16(rec + 6), length = r.u16(rec + 8), offset = r.u16(rec + 10);
        if (id != 1 && id != 16) continue;
        bool windows = platform == 3 && (encoding == 1 || encoding == 0 || encoding == 10);
        bool mac = platform == 1 && encoding == 0;
        if (!windows && !mac) continue;
        bool english = windows ? language == 0x0409 : language == 0;
        // The typographic name outweighs language, and language outweighs platform: a non-English
        // Windows name with ID 16 scores 5 and beats an English Windows one with ID 1, which
        // scores 3. On a tie the earlier record stays.
        int rank = (id == 16 ? 4 : 0) + (english ? 2 : 0) + (windows ? 1 : 0);
        if (rank <= bestRank) continue;
        size_t at = strings + offset;
        // Tested here rather than through the Reader, so one bad string skips its record without
        // failing the parse. The direct r.data access below relies on it.
        if (at > r.size || r.size - at < length) continue;
        std::string text;
        if (windows) {
            // Two bytes per character; an odd last byte is ignored.
            for (size_t k = 0; k + 1 < length; k += 2) {
                uint32_t cp = r.u16(at + k);
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD; // outside the BMP: never in a family name here
                appendUtf8(text, cp);
            }
        } else {
            for (size_t k = 0; k < length; ++k) {
                uint8_t c = r.data[at + k];
                appendUtf8(text, c < 0x80 ? c : 0xFFFD);
            }
        }
        if (text.empty()) continue;
        best = std::move(text);
        bestRank = rank;
    }
    return best;
}

// The small subtraction keeps floating-point noise from lifting a whole result by a pixel. 1901
// units at 16 pixels and 2048 units per em are 14.85 and give 15.
int scaledCeil(int units, int pixelSize, int unitsPerEm) {
    if (unitsPerEm <= 0) return 0;
    return int(std::ceil(double(units) * pixelSize / unitsPerEm - 1e-9));
}

} // namespace

std::optional<FontFileInfo> FontFileInfo::parse(const uint8_t* bytes, size_t size) {
    if (!bytes) return std::nullopt;
    Reader r{bytes, size};
    size_t face = 0;
    uint32_t tag = r.u32(0);
    if (tag == 0x74746366) { // 'ttcf': the first face of the collection
        if (r.u32(8) == 0) return std::nullopt;
        face = r.u32(12);
        tag = r.u32(face);
    }
    // A failed read returns 0, so `ok` is checked along with the signature.
    if (!r.ok || (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565)) return std::nullopt;
    Table head = findTable(r, face, "head");
    Table hhea = findTable(r, face, "hhea");
    Table name = findTable(r, face, "name");
    Table os2 = findTable(r, face, "OS/2");
    if (!r.ok || !head.found || !hhea.found || !name.found) return std::nullopt;

    FontFileInfo info;
    info.unitsPerEm = r.u16(head.offset + 18);
    info.ascender = r.s16(hhea.offset + 4);
    info.descender = r.s16(hhea.offset + 6);
    info.lineGap = r.s16(hhea.offset + 8);
    if (os2.found) {
        info.weight = r.u16(os2.offset + 4);
        info.italic = (r.u16(os2.offset + 62) & 1) != 0;
        // As FreeType: without hhea values the typographic ones stand in.
        if (info.ascender == 0 && info.descender == 0) {
            info.ascender = r.s16(os2.offset + 68);
            info.descender = r.s16(os2.offset + 70);
            info.lineGap = r.s16(os2.offset + 72);
        }
    } else {
        info.italic = (r.u16(head.offset + 44) & 2) != 0;
        info.weight = (r.u16(head.offset + 44) & 1) ? 700 : 400;
    }
    info.family = familyName(r, name);
    // Checks `ok` once for the reads above. The range also keeps zero from becoming the divisor in
    // scaledCeil.
    if (!r.ok || info.family.empty() || info.unitsPerEm < 16 || info.unitsPerEm > 16384) return std::nullopt;
    // An out-of-range weight falls back to regular instead of rejecting the font.
    if (info.weight < 1 || info.weight > 1000) info.weight = 400;
    return info;
}

int FontFileInfo::ascentPixels(int pixelSize) const {
    return scaledCeil(ascender, pixelSize, unitsPerEm);
}

int FontFileInfo::heightPixels(int pixelSize) const {
    // The descender is negative below the baseline, so subtracting it adds the depth: 1500 and
    // -500 make 2000 units. The sum is rounded once, not each part.
    return scaledCeil(ascender - descender, pixelSize, unitsPerEm);
}

int FontFileInfo::lineSkipPixels(int pixelSize) const {
    return scaledCeil(ascender - descender + lineGap, pixelSize, unitsPerEm);
}

} // namespace engine
