#include "engine/render/web/WebFontRasterizer.h"

#include "engine/base/Utf8.h"
#include "engine/services/FileUtils.h"

#include <emscripten.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// clang-format off
EM_JS(int, pennow_font_add_face,
      (const char* family, const char* weight, int italic, const uint8_t* bytes, int size), {
          var F = globalThis.pennowFonts = globalThis.pennowFonts || {pending : 0};
          var set = (typeof document !== 'undefined') ? document.fonts : (globalThis.fonts || null);
          if (typeof FontFace === 'undefined' || !set) return 0;
          var name = UTF8ToString(family);
          try {
              var face = new FontFace(name, HEAPU8.slice(bytes, bytes + size).buffer,
                                      {weight : UTF8ToString(weight), style : italic ? 'italic' : 'normal'});
              F.pending++;
              set.add(face);
              face.load().then(
                  function() { F.pending--; },
                  function(e) {
                      console.error('fonts: cannot load ' + name + ': ' + e);
                      F.pending--;
                  });
              return 1;
          } catch (e) {
              console.error('fonts: cannot add ' + name + ': ' + e);
              return 0;
          }
      });

EM_JS(int, pennow_fonts_pending, (), {
    var F = globalThis.pennowFonts;
    return F ? F.pending : 0;
});

// One canvas for every text, grown as needed.
EM_JS(int, pennow_text_begin, (const char* css, int width, int height), {
    var T = globalThis.pennowText = globalThis.pennowText || {};
    try {
        if (!T.canvas) {
            T.canvas = (typeof OffscreenCanvas !== 'undefined') ? new OffscreenCanvas(1, 1)
                                                                 : document.createElement('canvas');
        }
        if (width > 0 && height > 0) {
            T.canvas.width = width;
            T.canvas.height = height;
        }
        T.ctx = T.canvas.getContext('2d', {willReadFrequently : true});
        if (!T.ctx) return 0;
        T.ctx.clearRect(0, 0, T.canvas.width, T.canvas.height);
        T.ctx.font = UTF8ToString(css);
        T.ctx.textBaseline = 'alphabetic';
        T.ctx.textAlign = 'left';
        T.ctx.fillStyle = '#ffffff';
        T.css = T.ctx.font;
        T.advances = T.advances || {};
        return 1;
    } catch (e) {
        console.error('text: no canvas: ' + e);
        return 0;
    }
});

// Whole-pixel advances of each code point, rounded as FreeType does: to 1/64 pixel, then to a pixel.
EM_JS(void, pennow_text_measure, (const int* codepoints, int count, int* advances), {
    var T = globalThis.pennowText;
    var cache = T.advances[T.css] = T.advances[T.css] || {};
    for (var i = 0; i < count; i++) {
        var cp = HEAP32[(codepoints >> 2) + i];
        var a = cache[cp];
        if (a === undefined) {
            a = Math.floor((Math.round(T.ctx.measureText(String.fromCodePoint(cp)).width * 64) + 32) / 64);
            cache[cp] = a;
        }
        HEAP32[(advances >> 2) + i] = a;
    }
});

// The kerning between each code point and the next, in 1/64 pixel: what the pair measures beyond
// its two characters (the browser shapes with HarfBuzz, as SDL_ttf does on the desktop).
EM_JS(void, pennow_text_kerning, (const int* codepoints, int count, int* kerning), {
    var T = globalThis.pennowText;
    var cache = T.pairs = T.pairs || {};
    var pairs = cache[T.css] = cache[T.css] || {};
    var width = function(s) { return T.ctx.measureText(s).width; };
    for (var i = 0; i + 1 < count; i++) {
        var a = HEAP32[(codepoints >> 2) + i], b = HEAP32[(codepoints >> 2) + i + 1];
        var key = a + ',' + b;
        var k = pairs[key];
        if (k === undefined) {
            var sa = String.fromCodePoint(a), sb = String.fromCodePoint(b);
            k = Math.round((width(sa + sb) - width(sa) - width(sb)) * 64);
            pairs[key] = k;
        }
        HEAP32[(kerning >> 2) + i] = k;
    }
    if (count > 0) HEAP32[(kerning >> 2) + count - 1] = 0;
});

// How far a character's ink reaches left of its origin, in whole pixels (0 when it does not).
EM_JS(int, pennow_text_left_overhang, (int codepoint), {
    var T = globalThis.pennowText;
    var left = T.ctx.measureText(String.fromCodePoint(codepoint)).actualBoundingBoxLeft;
    return left > 0.01 ? Math.ceil(left - 0.01) : 0;
});

// Ascent and descent of the font as a whole, for a family whose file is not known here.
EM_JS(void, pennow_text_font_box, (int* ascent, int* descent), {
    var T = globalThis.pennowText;
    var m = T.ctx.measureText('M');
    var a = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : m.actualBoundingBoxAscent;
    var d = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : m.actualBoundingBoxDescent;
    HEAP32[ascent >> 2] = Math.ceil(a || 0);
    HEAP32[descent >> 2] = Math.ceil(d || 0);
});

EM_JS(void, pennow_text_draw, (const char* text, int x, int baseline), {
    var T = globalThis.pennowText;
    T.ctx.fillText(UTF8ToString(text), x, baseline);
});

EM_JS(int, pennow_text_read, (uint8_t * out, int width, int height), {
    var T = globalThis.pennowText;
    try {
        var data = T.ctx.getImageData(0, 0, width, height).data;
        HEAPU8.set(data, out);
        return 1;
    } catch (e) {
        console.error('text: cannot read the canvas: ' + e);
        return 0;
    }
});
// clang-format on

bool isWide(uint32_t cp) {
    return cp >= 0x2E80;
}

struct Glyph {
    uint32_t cp;
    int advance;
    int kernAfter = 0; // 1/64 pixel, with the character that follows in the text
};
using Line = std::vector<Glyph>;

int lineWidth(const Line& line) {
    int w = 0;
    for (const Glyph& g : line)
        w += g.advance;
    return w;
}

// The desktop's rule: break after the last space, or before the last character when there is
// none or it is wide (Japanese breaks between any two characters).
void wrapLast(std::vector<Line>& lines, int width) {
    Line& line = lines.back();
    if (lineWidth(line) <= width || line.size() < 2) return;
    size_t cut = line.size() - 1;
    for (size_t k = line.size() - 1; k > 0; --k) {
        if (line[k - 1].cp == ' ' && !isWide(line.back().cp)) {
            cut = k;
            break;
        }
    }
    Line rest(line.begin() + cut, line.end());
    line.erase(line.begin() + cut, line.end());
    while (!line.empty() && line.back().cp == ' ')
        line.pop_back();
    lines.push_back(std::move(rest));
}

bool isGenericFamily(const std::string& f) {
    return f == "sans-serif" || f == "serif" || f == "monospace" || f == "cursive" || f == "fantasy" ||
           f == "system-ui";
}

// A CSS font shorthand naming every family in order, the browser's sans-serif last.
std::string cssFont(const FontConfigRules::Match& match, int px) {
    std::string css = std::to_string(match.weight) + " " + std::to_string(px) + "px ";
    for (const std::string& f : match.families) {
        std::string name = f == "sans" ? "sans-serif" : f;
        if (isGenericFamily(name)) {
            css += name + ", ";
            continue;
        }
        css += '"';
        for (char c : name)
            if (c != '"' && c != '\\') css += c;
        css += "\", ";
    }
    css += "sans-serif";
    return css;
}

} // namespace

FontRasterizer* FontRasterizer::shared() {
    static FontRasterizer* rasterizer = new WebFontRasterizer();
    return rasterizer;
}

bool WebFontRasterizer::fontsReady() {
    return pennow_fonts_pending() == 0;
}

bool WebFontRasterizer::addFontConfigFile(const std::string& path) {
    if (path.empty()) return false;
    if (m_fonts.known(path)) return true;
    std::string dir;
    if (!m_fonts.addRules(path, dir)) return false;
    std::vector<std::pair<const FontFaceSet::Face*, std::vector<uint8_t>>> added;
    addFontsIn(dir + "/fonts", added);
    for (const std::string& d : m_fonts.rules().directories())
        addFontsIn(d, added);
    // A family with one face matches every weight, so the browser never thickens it artificially
    // (fontconfig would pick that one file too and draw it as it is).
    for (const auto& [face, data] : added) {
        std::string weight =
            m_fonts.facesOf(face->info.family) == 1 ? "1 1000" : std::to_string(face->info.weight);
        if (!pennow_font_add_face(face->info.family.c_str(), weight.c_str(), face->info.italic, data.data(),
                                  int(data.size())))
            std::fprintf(stderr, "fonts: cannot hand %s to the browser\n", face->path.c_str());
    }
    fontsChanged();
    return true;
}

void WebFontRasterizer::addFontsIn(
    const std::string& directory,
    std::vector<std::pair<const FontFaceSet::Face*, std::vector<uint8_t>>>& added) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir))
        if (FontFaceSet::isFontFileName(entry->d_name)) names.push_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = directory + "/" + name;
        if (m_fonts.known(path)) continue;
        std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
        if (!bytes) {
            std::fprintf(stderr, "fonts: cannot read %s\n", path.c_str());
            continue;
        }
        if (const FontFaceSet::Face* face = m_fonts.addFace(path, *bytes))
            added.emplace_back(face, std::move(*bytes));
    }
}

std::string WebFontRasterizer::resolveFontFile(const std::string& fontName) {
    std::vector<const FontFaceSet::Face*> chain = m_fonts.chainFor(fontName);
    return chain.empty() ? std::string() : chain.front()->path;
}

Image WebFontRasterizer::render(const TextRequest& rq) {
    if (rq.text.empty()) return Image();
    int px = std::max(1, int(std::lround(rq.pixelSize)));
    FontConfigRules::Match match = m_fonts.rules().resolve(rq.fontName);
    std::string css = cssFont(match, px);
    if (!pennow_text_begin(css.c_str(), 0, 0)) return Image();

    // Line spacing from the first family the browser will use, as FreeType gives it.
    int ascent = 0, lineHeight = 0, lineSkip = 0;
    const FontFaceSet::Face* primary = nullptr;
    for (const std::string& family : match.families)
        if ((primary = m_fonts.faceFor(family, match.weight))) break;
    if (primary) {
        ascent = primary->info.ascentPixels(px);
        lineHeight = primary->info.heightPixels(px);
        lineSkip = primary->info.lineSkipPixels(px);
    } else {
        int a = 0, d = 0;
        pennow_text_font_box(&a, &d);
        ascent = a;
        lineHeight = lineSkip = a + d;
    }

    std::vector<int> codepoints;
    for (size_t i = 0; i < rq.text.size();)
        codepoints.push_back(int(nextUtf8Codepoint(rq.text, i)));
    std::vector<int> advances(codepoints.size());
    pennow_text_measure(codepoints.data(), int(codepoints.size()), advances.data());
    std::vector<int> kerning(codepoints.size());
    pennow_text_kerning(codepoints.data(), int(codepoints.size()), kerning.data());

    std::vector<Line> lines(1);
    int wrapWidth = int(std::lround(rq.dimensions.width));
    for (size_t i = 0; i < codepoints.size(); ++i) {
        if (codepoints[i] == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back({uint32_t(codepoints[i]), advances[i], kerning[i]});
        if (wrapWidth > 0) wrapLast(lines, wrapWidth);
    }

    int textW = 0;
    for (const Line& line : lines)
        textW = std::max(textW, lineWidth(line));
    int textH = lineSkip * int(lines.size() - 1) + lineHeight;
    int imgW = wrapWidth > 0 ? wrapWidth : textW;
    int imgH = rq.dimensions.height > 0 ? int(std::lround(rq.dimensions.height)) : textH;
    if (imgW <= 0) imgW = 1;
    if (imgH <= 0) imgH = 1;
    // A canvas has a size limit of its own; a text this large is a caller's fault.
    if (int64_t(imgW) * imgH > (int64_t(1) << 26) || imgW > 16384 || imgH > 16384) return Image();

    if (!pennow_text_begin(css.c_str(), imgW, imgH)) return Image();
    int top = rq.vAlign == TextVAlign::Top      ? 0
              : rq.vAlign == TextVAlign::Bottom ? imgH - textH
                                                : (imgH - textH) / 2;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        if (line.empty()) continue;
        int w = lineWidth(line);
        int x = rq.hAlign == TextHAlign::Left    ? 0
                : rq.hAlign == TextHAlign::Right ? imgW - w
                                                 : (imgW - w) / 2;
        // Character by character where the desktop puts them: whole-pixel advances for the line's
        // width, kerning only inside the drawing, positions rounded down (the browser's own spacing
        // is fractional and would shift a centred line by a pixel or two). The desktop draws runs
        // of one font at a time: no kerning across them, and a run whose first character's ink
        // reaches left of its origin (a "j") moves right instead of being cut. Wide characters come
        // from the Japanese face, the others from the Latin one, so a change of width is a new run.
        int kern = 0; // 1/64 pixel, inside the current run
        for (size_t k = 0; k < line.size(); ++k) {
            const Glyph& g = line[k];
            if (k == 0 || isWide(g.cp) != isWide(line[k - 1].cp)) {
                kern = 0;
                x += pennow_text_left_overhang(int(g.cp));
            }
            std::string utf8;
            appendUtf8(utf8, g.cp > 0x10FFFF || (g.cp >= 0xD800 && g.cp <= 0xDFFF) ? 0xFFFD : g.cp);
            int dx = kern >= 0 ? kern / 64 : -((-kern + 63) / 64);
            pennow_text_draw(utf8.c_str(), x + dx, top + int(li) * lineSkip + ascent);
            x += g.advance;
            kern += g.kernAfter;
        }
    }
    Image image = Image::Uninitialized(imgW, imgH);
    if (!pennow_text_read(image.rgba.data(), imgW, imgH)) return Image();
    // White glyphs: only alpha carries the text (the canvas's unpremultiplied colour is rounded).
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    return image;
}

} // namespace engine
