// Text rendering with SDL2_ttf; fonts found through fontconfig, with per-character fallback.
#include "engine/render/FontRasterizer.h"

#include "engine/base/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

namespace {

// One candidate in a fallback chain: a file and the face to use inside it, since a font collection
// holds several.
struct FontFile {
    std::string path;
    int index = 0;
    // A reference taken with FcCharSetCopy() in fontChain() and given back in addRules(). Null
    // when the font reports no character set; fontFor() then accepts the font for any character.
    FcCharSet* charset = nullptr; // owned by the cached pattern set
};

// Characters from this value up may begin a new line without a space before them, see wrapLast().
// There is no upper limit.
bool isWide(uint32_t cp) {
    return cp >= 0x2E80;
}

// Turns a text request into a white picture that carries the text's shape in its alpha. A name
// becomes a chain of font files, each character takes the first file that has it, and draw() lays
// out and blits the runs. The chains and fonts have no lock: they are protected only by joining
// the worker first, so callers must not come in from several threads at once.
class SdlFontRasterizer : public FontRasterizer {
public:
    // Fontconfig's start (reading its rules and caches) runs on a worker; every call waits for
    // the worker first, so only one thread at a time uses fontconfig here.
    SdlFontRasterizer() {
        m_ttfReady = TTF_WasInit() || TTF_Init() == 0;
        // Started in the body, after the member initializers, so the initial false of m_fcReady
        // cannot overwrite the worker's result.
        m_worker = std::thread([this] { m_fcReady = FcInit(); });
    }

    bool addFontConfigFile(const std::string& path) override {
        settle();
        return addRules(path);
    }

    void addFontConfigFileSoon(const std::string& path) override {
        // The old worker moves into the new one, which joins it first, so rules load in the order
        // asked for and after FcInit(). The move also empties m_worker before the assignment;
        // assigning over a joinable std::thread terminates the program.
        m_worker = std::thread([this, path, before = std::move(m_worker)]() mutable {
            if (before.joinable()) before.join();
            addRules(path);
        });
    }

    // Gives the best match, which may be a substitute for the font named, or an empty string when
    // the chain has no usable file.
    std::string resolveFontFile(const std::string& fontName) override {
        settle();
        const auto& chain = fontChain(fontName);
        return chain.empty() ? std::string() : chain.front().path;
    }

    Image render(const TextRequest& rq) override {
        settle();
        return draw(rq);
    }

    unsigned generation() override {
        // A rules file still queued on the worker must have made its fontsChanged() call before
        // the number is read.
        settle();
        return FontRasterizer::generation();
    }

private:
    void settle() {
        if (m_worker.joinable()) m_worker.join();
    }

    bool addRules(const std::string& path) {
        if (!m_fcReady || path.empty()) return false;
        if (!FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()),
                                  FcTrue))
            return false;
        // New rules can change the match for any name, so all chains go, and references returned
        // by fontChain() die with them. m_fonts can stay: its keys name the exact file, face and
        // size.
        for (auto& [name, chain] : m_chains)
            for (FontFile& f : chain)
                if (f.charset) FcCharSetDestroy(f.charset);
        m_chains.clear();
        fontsChanged();
        return true;
    }

    Image draw(const TextRequest& rq) {
        if (rq.text.empty() || !m_ttfReady) return Image();
        int px = std::max(1, int(std::lround(rq.pixelSize)));
        const auto& chain = fontChain(rq.fontName);
        if (chain.empty()) return Image();
        TTF_Font* primary = open(chain.front(), px);
        if (!primary) return Image();
        int lineSkip = TTF_FontLineSkip(primary);
        int lineHeight = TTF_FontHeight(primary);

        // Characters with the font that draws each and its advance, split into lines.
        struct Glyph {
            uint32_t cp;
            TTF_Font* font;
            int advance;
        };
        // One line exists from the start, so lines.back() is valid for the first character. A
        // newline at the end adds an empty line that still takes height.
        std::vector<std::vector<Glyph>> lines(1);
        int wrapWidth = int(std::lround(rq.dimensions.width));
        for (size_t i = 0; i < rq.text.size();) {
            uint32_t cp = nextUtf8Codepoint(rq.text, i);
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            TTF_Font* font = fontFor(chain, cp, px);
            int advance = 0;
            if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
            lines.back().push_back({cp, font, advance});
            if (wrapWidth > 0) wrapLast(lines, wrapWidth);
        }

        auto lineWidth = [](const std::vector<Glyph>& line) {
            int w = 0;
            for (const Glyph& g : line)
                w += g.advance;
            return w;
        };
        int textW = 0;
        for (const auto& line : lines)
            textW = std::max(textW, lineWidth(line));
        // The last line counts its full height, the others their skip: three lines with skip 20
        // and height 18 give 2 * 20 + 18 = 58.
        int textH = lineSkip * int(lines.size() - 1) + lineHeight;
        int imgW = wrapWidth > 0 ? wrapWidth : textW;
        int imgH = rq.dimensions.height > 0 ? int(std::lround(rq.dimensions.height)) : textH;
        if (imgW <= 0) imgW = 1;
        if (imgH <= 0) imgH = 1;

        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, imgW, imgH, 32, SDL_PIXELFORMAT_RGBA32);
        if (!canvas) return Image();
        // Transparent white, not transparent black: the blits blend towards the canvas colour, and
        // black would darken the soft edges of the glyphs.
        SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
        // Text taller than the picture gives a negative top and is cut by the blit: height 40 with
        // text 58 starts at -18 for bottom, or at -9 when centred, losing 9 at each end.
        int top = rq.vAlign == TextVAlign::Top      ? 0
                  : rq.vAlign == TextVAlign::Bottom ? imgH - textH
                                                    : (imgH - textH) / 2;
        for (size_t li = 0; li < lines.size(); ++li) {
            const auto& line = lines[li];
            int w = lineWidth(line);
            int x = rq.hAlign == TextHAlign::Left    ? 0
                    : rq.hAlign == TextHAlign::Right ? imgW - w
                                                     : (imgW - w) / 2;
            int y = top + int(li) * lineSkip;
            // Runs of characters sharing a font are drawn together (keeps kerning inside a run).
            for (size_t k = 0; k < line.size();) {
                size_t end = k;
                std::string run;
                int runW = 0;
                while (end < line.size() && line[end].font == line[k].font) {
                    appendUtf8(run, line[end].cp);
                    runW += line[end].advance;
                    ++end;
                }
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(line[k].font, run.c_str(), SDL_Color{255, 255, 255, 255});
                if (s) {
                    // Fallback fonts have other ascents: sit every run on the primary font's baseline.
                    int dy = TTF_FontAscent(primary) - TTF_FontAscent(line[k].font);
                    SDL_Rect dst{x, y + dy, s->w, s->h};
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(s, nullptr, canvas, &dst);
                    SDL_FreeSurface(s);
                }
                // Moves by the sum of advances, not by the surface width, so the layout agrees
                // with lineWidth() and wrapLast(). A run that could not be rendered still keeps
                // its space.
                x += runW;
                k = end;
            }
        }
        Image image(imgW, imgH);
        SDL_LockSurface(canvas);
        // Copied row by row because the surface's pitch may be larger than imgW * 4.
        for (int y = 0; y < imgH; ++y)
            std::copy_n(static_cast<uint8_t*>(canvas->pixels) + size_t(y) * canvas->pitch, size_t(imgW) * 4,
                        image.pixel(0, y));
        SDL_UnlockSurface(canvas);
        SDL_FreeSurface(canvas);
        return image;
    }

    // Runs after each added character, so a line is split as soon as it overflows. With 10-pixel
    // characters and width 40, "ab cd" reaches 50 at the "d": the cut falls at 3, "cd" moves down
    // and "ab " loses its space.
    template <class Lines> static void wrapLast(Lines& lines, int width) {
        auto& line = lines.back();
        int w = 0;
        for (const auto& g : line)
            w += g.advance;
        // A single character wider than the limit stays on its line; splitting it off would never
        // end.
        if (w <= width || line.size() < 2) return;
        // Break after the last space, or before the last character when there is none or it is wide.
        size_t cut = line.size() - 1;
        for (size_t k = line.size() - 1; k > 0; --k) {
            if (line[k - 1].cp == ' ' && !isWide(line.back().cp)) {
                cut = k;
                break;
            }
        }
        typename Lines::value_type rest(line.begin() + cut, line.end());
        line.erase(line.begin() + cut, line.end());
        while (!line.empty() && line.back().cp == ' ')
            line.pop_back();
        // Must come last: push_back may reallocate lines and leave the reference "line" dangling.
        lines.push_back(std::move(rest));
    }

    // Fonts for a name, best match first, cached until the rules change. An empty chain is cached
    // too, so its message appears once. The reference survives later insertions, as std::map does
    // not move its entries.
    const std::vector<FontFile>& fontChain(const std::string& name) {
        auto it = m_chains.find(name);
        if (it != m_chains.end()) return it->second;
        std::vector<FontFile> chain;
        if (m_fcReady) {
            FcPattern* pattern =
                FcNameParse(reinterpret_cast<const FcChar8*>(name.empty() ? "sans" : name.c_str()));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            // FcTrue trims fonts that add no characters to those sorted before them, which keeps
            // the chain short.
            FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
            if (set) {
                for (int i = 0; i < set->nfont; ++i) {
                    FcChar8* file = nullptr;
                    int index = 0;
                    FcCharSet* cs = nullptr;
                    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                    FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs);
                    std::string path(reinterpret_cast<const char*>(file));
                    // TrueType and OpenType files only; SDL_ttf cannot use bitmap formats well.
                    if (path.size() < 4) continue;
                    std::string ext = path.substr(path.size() - 4);
                    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc" && ext != ".TTF" && ext != ".OTF")
                        continue;
                    // The path and the character set belong to the pattern, so both are kept
                    // independently before the set is destroyed below.
                    chain.push_back({path, index, cs ? FcCharSetCopy(cs) : nullptr});
                }
                FcFontSetDestroy(set);
            }
            FcPatternDestroy(pattern);
        }
        if (chain.empty()) std::fprintf(stderr, "engine: no font found for \"%s\"\n", name.c_str());
        return m_chains.emplace(name, std::move(chain)).first->second;
    }

    // Opens each file, face and size once. A failure is cached as null, so it is reported once and
    // not tried again.
    TTF_Font* open(const FontFile& f, int px) {
        auto key = std::make_tuple(f.path, f.index, px);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) return it->second.get();
        TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), px, f.index);
        if (!font) std::fprintf(stderr, "engine: cannot open font %s: %s\n", f.path.c_str(), TTF_GetError());
        m_fonts.emplace(key, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>(font, TTF_CloseFont));
        return font;
    }

    TTF_Font* fontFor(const std::vector<FontFile>& chain, uint32_t cp, int px) {
        for (const FontFile& f : chain) {
            if (f.charset && !FcCharSetHasChar(f.charset, cp)) continue;
            if (TTF_Font* font = open(f, px)) return font;
        }
        // No font claims the character, so the primary one draws its missing-glyph shape. draw()
        // has already opened it at this size, so the result is not null there.
        return open(chain.front(), px);
    }

    std::thread m_worker;
    bool m_ttfReady = false;
    bool m_fcReady = false;
    std::map<std::string, std::vector<FontFile>> m_chains;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>> m_fonts;
};

} // namespace

FontRasterizer* FontRasterizer::shared() {
    // Never deleted, so no std::thread is destroyed while joinable and no font is closed during
    // program exit.
    static FontRasterizer* rasterizer = new SdlFontRasterizer();
    return rasterizer;
}

} // namespace engine
