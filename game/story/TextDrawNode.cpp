/*
 * Cuts a UTF-8 text into one label per character when it is created and keeps the labels by line
 * in m_lines. Setting the position runs Layout, which measures the lines and places each label
 * relative to the node. Show arms the reveal, and tick then moves a cursor, m_showLine and
 * m_showChar, through the same lines. The anchor is held as an offset in points, separate from the
 * engine's fraction, so that a new layout does not shift the text.
 */
#include "game/story/TextDrawNode.h"

#include "engine/actions/IntervalActions.h"

#include <algorithm>

namespace {

constexpr float kRevealFadeSeconds = 0.1f;

// UTF-8 sequence length by lead byte, as ranges ending at `last`. Stray continuation bytes and
// 0xFE/0xFF count as one byte, so any text walks to its end.
struct LeadRange {
    unsigned char last;
    int length;
};
constexpr LeadRange kLeadRanges[] = {
    {0xBF, 1}, {0xDF, 2}, {0xEF, 3}, {0xF7, 4}, {0xFB, 5}, {0xFD, 6}, {0xFF, 1},
};

} // namespace

TextDrawNode* TextDrawNode::create(const std::string& text, const std::string& fontName, float fontSize,
                                   const engine::Size& dimensions, int hAlign, int vAlign, bool visible) {
    return engine::createAutoreleased<TextDrawNode>(text, fontName, fontSize, dimensions, hAlign, vAlign,
                                                    visible);
}

bool TextDrawNode::init(const std::string& text, const std::string& fontName, float fontSize,
                        const engine::Size& dimensions, int hAlign, int vAlign, bool visible) {
    Init(text, fontName, fontSize, dimensions, hAlign, vAlign, visible);
    return true;
}

void TextDrawNode::Init(const std::string& text, const std::string& fontName, float fontSize,
                        const engine::Size& dimensions, int hAlign, int vAlign, bool visible) {
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    m_initiallyVisible = visible;
    MakeTextTexture();
}

// The first range that reaches the lead byte wins, so the table must stay in ascending order: 0xE3
// is above 0xDF but not above 0xEF, which gives 3.
int TextDrawNode::SequenceLength(unsigned char lead) {
    for (const LeadRange& range : kLeadRanges)
        if (lead <= range.last) return range.length;
    return 1;
}

void TextDrawNode::MakeTextTexture() {
    bool haveLine = false;
    for (size_t i = 0; i < m_text.size();) {
        // A line is opened only when something follows, so a final newline adds none: "a\n" has
        // one line, while "a\n\nb" has three, the middle one empty.
        if (!haveLine) {
            m_lines.emplace_back();
            haveLine = true;
        }
        size_t length = size_t(SequenceLength(static_cast<unsigned char>(m_text[i])));
        // A sequence cut short by the end of the text ends the text.
        if (i + length > m_text.size()) break;
        std::string sequence = m_text.substr(i, length);
        i += length;
        if (sequence == "\n") {
            haveLine = false;
            continue;
        }
        engine::Label* label = engine::Label::create(sequence, m_fontName, m_fontSize, engine::Size(),
                                                     engine::TextHAlign::Center, engine::TextVAlign::Center);
        // A label that could not be made is left out, so m_lines holds no null pointers and the
        // other methods need not check.
        if (!label) continue;
        label->setVisible(m_initiallyVisible);
        addChild(label, 0);
        m_lines.back().push_back(label);
    }
}

// A label without a texture counts as 0 wide and so takes no room in its line.
float TextDrawNode::CharWidth(const engine::Label* label) {
    engine::Texture2D* texture = label->getTexture();
    return texture ? texture->getContentSize().width : 0.0f;
}

float TextDrawNode::GetLineWidth(int line) const {
    if (line < 0 || size_t(line) >= m_lines.size()) return 0;
    float width = 0;
    for (const engine::Label* label : m_lines[size_t(line)])
        width += CharWidth(label);
    return width;
}

// Places in the layout are relative to the node, so repeating it on every move gives the same
// picture, at the cost of visiting all labels.
void TextDrawNode::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    Layout();
}

void TextDrawNode::Layout() {
    const float n = float(m_lines.size());
    // Distance from one line to the next. Two lines of size 20 with spacing 4 have a pitch of 24
    // and a block height of 4 + 40 = 44.
    const float pitch = m_fontSize + m_lineSpacing;
    float contentWidth = 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
        contentWidth = std::max(contentWidth, GetLineWidth(int(i)));
    // An empty text has no block at all.
    const float height = m_lines.empty() ? 0.0f : m_lineSpacing * (n - 1) + m_fontSize * n;
    // Calls the engine's version on purpose: our own override would take a new anchor offset from
    // the new size and move the text.
    engine::Node::setContentSize(engine::Size(contentWidth, height));
    ApplyAnchorOffset();

    for (size_t i = 0; i < m_lines.size(); ++i) {
        const float width = GetLineWidth(int(i));
        // Left edge of the line's first character. In a box 200 wide, a line of 60 starts at -100
        // for left, at 40 for right (ending at 100) and at -30 otherwise.
        float x = m_hAlign == kHAlignLeft    ? -m_dimensions.width / 2
                  : m_hAlign == kHAlignRight ? m_dimensions.width / 2 - width
                                             : -width / 2;
        const float below = float(i) * pitch;
        // With two lines, a pitch of 24 and a box 100 high, the lines lie at 50 and 26 for top, at
        // 12 and -12 for centre, and at -2 and -26 for bottom.
        const float y = m_vAlign == kVAlignTop      ? m_dimensions.height / 2 - below
                        : m_vAlign == kVAlignBottom ? n * pitch - m_dimensions.height / 2 - below
                                                    : (n - 1) * pitch / 2 - below;
        for (engine::Label* label : m_lines[i]) {
            const float w = CharWidth(label);
            // x is the character's left edge while the label is placed by its middle, hence half
            // the width here and the full width for the next one.
            label->setPosition(x + w / 2, y);
            x += w;
        }
    }
}

void TextDrawNode::setAnchorPoint(const engine::Vec2& anchor) {
    m_anchorPoint = anchor;
    const engine::Size& size = getContentSize();
    m_anchorOffset = engine::Vec2(anchor.x * size.width, anchor.y * size.height);
    ApplyAnchorOffset();
}

// A size set from outside does renew the frozen offset; later layouts replace the size but keep
// that offset.
void TextDrawNode::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    m_anchorOffset = engine::Vec2(m_anchorPoint.x * size.width, m_anchorPoint.y * size.height);
    ApplyAnchorOffset();
}

// The engine derives the anchor's offset from the current content size; express the frozen offset
// as the fraction of the current size that gives it.
void TextDrawNode::ApplyAnchorOffset() {
    const engine::Size& size = getContentSize();
    // An offset of 50 is the fraction 0.5 of a width of 100 and 0.25 once the width is 200. A size
    // of 0 gives 0 to avoid dividing by it.
    engine::Node::setAnchorPoint(engine::Vec2(size.width != 0 ? m_anchorOffset.x / size.width : 0.0f,
                                              size.height != 0 ? m_anchorOffset.y / size.height : 0.0f));
}

void TextDrawNode::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    for (engine::Node* child : getChildren())
        if (engine::RGBAProtocol* rgba = child->asRGBA()) rgba->setOpacity(opacity);
}

void TextDrawNode::setOpacityModifyRGB(bool value) {
    m_opacityModifyRGB = value;
    for (engine::Node* child : getChildren())
        if (engine::RGBAProtocol* rgba = child->asRGBA()) rgba->setOpacityModifyRGB(value);
}

void TextDrawNode::setColor(const engine::Color3B& color) {
    m_color = color;
    for (const auto& line : m_lines)
        for (engine::Label* label : line)
            label->setColor(color);
}

// Replaying does not hide the text first: characters already visible stay so until the reveal
// reaches them and restarts their fade.
void TextDrawNode::Show(float interval) {
    m_showInterval = interval;
    m_state = kStateInitShow;
}

void TextDrawNode::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    default:
        break;
    }
}

// The time of this tick is not counted, so the first character comes a full interval later.
void TextDrawNode::tickStateInitShow(float /*dt*/) {
    m_showLine = 0;
    m_showChar = 0;
    m_showTimer = 0;
    m_state = kStateShow;
}

void TextDrawNode::tickStateShow(float dt) {
    m_showTimer += dt;
    if (m_showTimer < m_showInterval) return;
    // Keeps the surplus, but shows at most one character per tick. With an interval of 0.1 and a
    // frame of 0.25, one appears and 0.15 stays, so the next tick shows another.
    m_showTimer -= m_showInterval;
    // Needed before the lookup below, because the text may be empty or start with a newline.
    if (!SkipEmptyLines()) {
        m_state = kStateIdle;
        return;
    }
    engine::Label* label = m_lines[m_showLine][m_showChar];
    // Transparent first, then visible, so the character does not flash before its fade.
    label->setOpacity(0);
    label->setVisible(true);
    label->runAction(engine::FadeTo::create(kRevealFadeSeconds, 255));
    ++m_showChar;
    // Looks ahead so that the reveal goes idle together with its last character, which is then
    // still fading in for 0.1 s.
    if (!SkipEmptyLines()) m_state = kStateIdle;
}

// Moves the cursor past the end of its line (and over lines with nothing to reveal); false when
// no character is left.
bool TextDrawNode::SkipEmptyLines() {
    while (m_showLine < m_lines.size() && m_showChar >= m_lines[m_showLine].size()) {
        ++m_showLine;
        m_showChar = 0;
    }
    return m_showLine < m_lines.size();
}
