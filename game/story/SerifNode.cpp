/*
 * Lays out a speech bubble around the node's own origin. Init makes the text first, since its
 * measured size can decide the window's size, which in turn decides the tail's default place.
 * Window and tail exist only for a ledge scale other than 0, so their pointers are tested before
 * use. The opacity and colour setters store the value and hand it to the direct children, so a
 * fade moves text, window and tail together.
 */
#include "game/story/SerifNode.h"

#include "game/common/Pictures.h"

#include <algorithm>

namespace {

constexpr const char* kFontName = "Arial";
constexpr float kFontSize = 16;
constexpr float kLineSpacing = 6;
// Room the window leaves around a fitted text, and its narrowest width.
constexpr float kFitExtraWidth = 32;
constexpr float kFitExtraHeight = 24;
// A short text still gets a window this wide: 50 + 32 = 82 is raised to 96, while a text 100 wide
// gives 132.
constexpr float kFitMinWidth = 96;

constexpr const char* kWindowFile = "window_red.png";
const engine::Rect kWindowRect(0, 0, 48, 48);
const engine::Rect kWindowCentre(16, 16, 16, 16);

const engine::Rect kLedgeRect(331, 7, 18, 18);
// Half the tail's height at scale 1: a tail at y -1 hangs this far below the window.
constexpr float kLedgeHalfHeight = 8;
// The ledge position's y that asks for the default place below the window.
constexpr float kLedgeBelow = -1;

constexpr int kZWindow = 0;
constexpr int kZLedge = 0;
constexpr int kZText = 10;

} // namespace

SerifNode* SerifNode::create(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
                             float ledgeScale) {
    return engine::createAutoreleased<SerifNode>(text, size, ledgePos, ledgeScale);
}

bool SerifNode::init(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
                     float ledgeScale) {
    Init(text, size, ledgePos, ledgeScale);
    return true;
}

void SerifNode::Init(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
                     float ledgeScale) {
    m_text = text;
    m_size = size;
    m_ledgePos = ledgePos;
    m_ledgeScale = ledgeScale;

    m_textNode = TextDrawNode::create(m_text, kFontName, kFontSize, engine::Size(),
                                      TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    m_textNode->m_lineSpacing = kLineSpacing;
    m_textNode->setPosition(0, 0);
    addChild(m_textNode, kZText);

    if (m_ledgeScale != 0) {
        if (m_size.width <= 0) {
            // The fitted size replaces the requested one, so the window, the tail's default place
            // and GetSize all work from the same numbers.
            m_size = m_textNode->getContentSize();
            m_size.width = std::max(m_size.width + kFitExtraWidth, kFitMinWidth);
            m_size.height += kFitExtraHeight;
        }
        m_window = engine::Scale9Sprite::create(kWindowFile, kWindowRect, kWindowCentre);
        if (m_window) {
            m_window->setPreferredSize(m_size);
            m_window->setPosition(0, 0);
            addChild(m_window, kZWindow);
        }
        if (m_ledgePos.y == kLedgeBelow)
            m_ledgePos.y = -(m_ledgeScale * kLedgeHalfHeight + m_size.height / 2);
        // Needs the final m_size. With scale 1 and a window 44 high, y becomes -(8 + 22) = -30.
        m_ledgeSprite = engine::Sprite::create(kMainPicture, kLedgeRect);
        if (m_ledgeSprite) {
            m_ledgeSprite->setScale(m_ledgeScale);
            m_ledgeSprite->setPosition(m_ledgePos);
            // Above the window the tail points up.
            m_ledgeSprite->setFlipY(m_ledgePos.y >= 0);
            addChild(m_ledgeSprite, kZLedge);
        }
    }
    // Comes last because it reaches only the children added so far.
    setOpacity(255);
}

// Takes the position literally: a y of -1 means the default place only in Init, not here.
void SerifNode::SetLedgePos(const engine::Point& ledgePos) {
    m_ledgePos = ledgePos;
    if (m_ledgeSprite) m_ledgeSprite->setPosition(ledgePos);
}

// A child whose asRGBA gives null is passed over.
void SerifNode::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    for (engine::Node* child : getChildren())
        if (engine::RGBAProtocol* rgba = child->asRGBA()) rgba->setOpacity(opacity);
}

void SerifNode::setColor(const engine::Color3B& color) {
    m_color = color;
    for (engine::Node* child : getChildren())
        if (engine::RGBAProtocol* rgba = child->asRGBA()) rgba->setColor(color);
}

void SerifNode::setOpacityModifyRGB(bool value) {
    m_opacityModifyRGB = value;
    for (engine::Node* child : getChildren())
        if (engine::RGBAProtocol* rgba = child->asRGBA()) rgba->setOpacityModifyRGB(value);
}
