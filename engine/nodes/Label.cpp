#include "engine/nodes/Label.h"

#include "engine/core/Director.h"

namespace engine {

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlign hAlign, TextVAlign vAlign) {
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void Label::rebuild() {
    float scale = Director::shared()->getContentScaleFactor();
    TextRequest rq;
    rq.text = m_text;
    rq.fontName = m_fontName;
    rq.pixelSize = m_fontSize * scale;
    rq.dimensions = Size(m_dimensions.width * scale, m_dimensions.height * scale);
    rq.hAlign = m_hAlign;
    rq.vAlign = m_vAlign;
    Image image = FontRasterizer::shared()->render(rq);
    if (image.empty()) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, m_dimensions.width, m_dimensions.height));
        return;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image), scale);
    setTexture(texture);
    Size s = texture->getContentSize();
    setTextureRect(Rect(0, 0, s.width, s.height));
}

} // namespace engine
