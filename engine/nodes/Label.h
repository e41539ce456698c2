// A TTF text label: the text is rendered into its own texture at the content scale, so hd
// screens get sharp text. Its size is that of the rendered text unless dimensions are given.
#pragma once

#include "engine/nodes/Sprite.h"
#include "engine/render/FontRasterizer.h"

namespace engine {

class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextHAlign hAlign = TextHAlign::Center,
                         TextVAlign vAlign = TextVAlign::Center) {
        return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
    }
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlign hAlign, TextVAlign vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }

private:
    void rebuild();

    std::string m_text, m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Center;
    TextVAlign m_vAlign = TextVAlign::Center;
};

} // namespace engine
