// The texts the backends page draws in the browser and the desktop rasterizer draws as its
// reference (TextReference.cpp): the same requests on both sides.
#pragma once

#include "engine/render/FontRasterizer.h"

#include <vector>

namespace webtest {

// The name is also the file name of the reference PNG, so renaming a case or changing its request
// calls for new reference pictures.
struct TextCase {
    const char* name;
    engine::TextRequest request;
};

// The backends page picks the cases at positions 0 and 5 by number, so new ones belong at the end.
inline std::vector<TextCase> textCases() {
    // Both alignments default to the centre, so a case names them only where it differs.
    auto request = [](const char* text, float px, engine::Size dims,
                      engine::TextHAlign h = engine::TextHAlign::Center,
                      engine::TextVAlign v = engine::TextVAlign::Center) {
        engine::TextRequest r;
        r.text = text;
        r.fontName = "Arial";
        r.pixelSize = px;
        r.dimensions = dims;
        r.hAlign = h;
        r.vAlign = v;
        return r;
    };
    // "こんにちは世界", "ペンノウ"
    const char* japanese =
        "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C";
    // A \x escape takes in every hex digit that follows it, so the space after \xA6 also keeps the
    // digits of 2026 out of the last byte. Each Japanese character here is three bytes of UTF-8.
    const char* mixed = "Pennow \xE3\x83\x9A\xE3\x83\xB3\xE3\x83\x8E\xE3\x82\xA6 2026";
    using engine::Size;
    using engine::TextHAlign;
    using engine::TextVAlign;
    return {
        {"latin", request("Hello, Pennow!", 24, Size{0, 0})},
        {"two-lines", request("Hello\nPennow", 24, Size{0, 0})},
        {"wrapped",
         request("The quick brown fox jumps over the lazy dog", 20, Size{160, 0}, TextHAlign::Left)},
        {"japanese", request(japanese, 24, Size{0, 0})},
        {"japanese-wrapped", request(japanese, 24, Size{60, 0})},
        {"fixed-box", request("OK", 30, Size{120, 80}, TextHAlign::Right, TextVAlign::Bottom)},
        {"mixed", request(mixed, 20, Size{0, 0})},
        {"small", request("Collect them all!", 12, Size{0, 0})},
        {"top-right", request("Tap\nto start", 17, Size{100, 70}, TextHAlign::Right, TextVAlign::Top)},
    };
}

} // namespace webtest
