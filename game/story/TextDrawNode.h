// Running text: one TTF label per character, laid out in lines by our own rules (so a reveal can
// fade the characters in one by one), with "\n" breaking lines. The owner ticks the reveal.
// Depends on the engine's nodes, labels and fade action only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"

#include <cstdint>
#include <string>
#include <vector>

class TextDrawNode : public engine::Node, public engine::RGBAProtocol {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
    };
    enum HAlign : int { kHAlignLeft = 0, kHAlignCenter = 1, kHAlignRight = 2 };
    enum VAlign : int { kVAlignTop = 0, kVAlignCenter = 1, kVAlignBottom = 2 };

    // dimensions: the box that left/right and top/bottom alignment measure from the node's
    // position; (0, 0) puts those edges on the position itself. Nothing is clipped.
    static TextDrawNode* create(const std::string& text, const std::string& fontName, float fontSize,
                                const engine::Size& dimensions, int hAlign, int vAlign, bool visible);
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const engine::Size& dimensions, int hAlign, int vAlign, bool visible);

    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    void setColor(const engine::Color3B& color) override;
    engine::Color3B getColor() const override { return m_color; }

    // Places the node and lays every character out again; the content size becomes the block's.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    // The anchor's offset in points is taken at the time it is set: the layout's later content
    // sizes do not move the text (an anchor set before the first layout shifts nothing).
    void setAnchorPoint(const engine::Vec2& anchor) override;
    const engine::Vec2& getAnchorPoint() const { return m_anchorPoint; }
    void setContentSize(const engine::Size& size) override;

    // Starts (or replays) the reveal: one character every interval seconds, each fading in.
    void Show(float interval);
    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }
    int GetState() const { return m_state; }

    // Sum of the character widths of a line.
    float GetLineWidth(int line) const;
    const std::vector<std::vector<engine::Label*>>& GetLines() const { return m_lines; }

    // Length of a UTF-8 sequence from its lead byte.
    static int SequenceLength(unsigned char lead);

    // Extra space between lines; set it before the first setPosition.
    float m_lineSpacing = 0;

private:
    void Init(const std::string& text, const std::string& fontName, float fontSize,
              const engine::Size& dimensions, int hAlign, int vAlign, bool visible);
    void MakeTextTexture();
    void Layout();
    void ApplyAnchorOffset();
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    bool SkipEmptyLines();
    static float CharWidth(const engine::Label* label);

    uint8_t m_opacity = 255;
    std::string m_text;
    std::string m_fontName;
    engine::Size m_dimensions;
    int m_hAlign = kHAlignCenter;
    int m_vAlign = kVAlignCenter;
    // Children, retained by the node tree; one inner array per line, in text order.
    std::vector<std::vector<engine::Label*>> m_lines;
    engine::Color3B m_color;
    size_t m_showLine = 0;
    size_t m_showChar = 0;
    float m_fontSize = 0;
    float m_showInterval = 0;
    float m_showTimer = 0;
    int m_state = kStateIdle;
    bool m_opacityModifyRGB = false;
    bool m_initiallyVisible = true;
    // The anchor as set, and its offset in points frozen at that time.
    engine::Vec2 m_anchorPoint;
    engine::Vec2 m_anchorOffset;
};
