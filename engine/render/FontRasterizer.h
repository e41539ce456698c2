// Turns a text into a picture. Font names are resolved by the system's font matching; a character
// the chosen font lacks is drawn from the first font that has it (so Japanese text renders).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <string>

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextRequest {
    std::string text; // UTF-8; "\n" breaks lines
    std::string fontName;
    float pixelSize = 16;
    // 0 x 0: as large as the text. A width wraps lines; a height fixes the picture's height.
    Size dimensions;
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Center;
};

class FontRasterizer {
public:
    static FontRasterizer* shared();
    virtual ~FontRasterizer() = default;
    // White text with alpha; an empty image for an empty text or when no font could be opened.
    virtual Image render(const TextRequest& request) = 0;
    // The file the name resolves to (for diagnostics and tests).
    virtual std::string resolveFontFile(const std::string& fontName) = 0;
    // Adds a fontconfig file's rules (aliases, preferred faces) to the font matching; names
    // resolved before are resolved again. False when the file cannot be read or parsed.
    virtual bool addFontConfigFile(const std::string& path) = 0;
    // The same, perhaps while the caller goes on (a start-up need not wait for the font matching
    // before its first text); every later call sees the rules added if the file could be used.
    virtual void addFontConfigFileSoon(const std::string& path) { addFontConfigFile(path); }

    // Changes whenever the same request may render differently (new font rules), so that
    // pictures kept from earlier renders can be told apart from current ones. Rules still being
    // added count: a rasterizer that adds them on a worker waits for it first.
    virtual unsigned generation() { return m_generation; }

protected:
    void fontsChanged() { ++m_generation; }

private:
    unsigned m_generation = 0;
};

} // namespace engine
