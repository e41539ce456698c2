// A speech bubble: the text on a nine-slice window that fits it, with a small tail (the ledge)
// pointing at the speaker. The owner fades it in and out through its opacity.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "game/story/TextDrawNode.h"

#include <cstdint>
#include <string>

class SerifNode : public engine::Node, public engine::RGBAProtocol {
public:
    // size: the window's size; a width of 0 or below fits the window to the text. ledgePos: the
    // tail's position from the bubble's centre; a y of -1 puts it just below the window. A ledge
    // scale of 0 draws the bare text, with neither window nor tail.
    static SerifNode* create(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
                             float ledgeScale);
    bool init(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
              float ledgeScale);

    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacity(uint8_t opacity) override;
    engine::Color3B getColor() const override { return m_color; }
    void setColor(const engine::Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    // Moves the tail, if there is one; its flip stays as it was made.
    void SetLedgePos(const engine::Point& ledgePos);

    // The window's final size.
    const engine::Size& GetSize() const { return m_size; }
    const engine::Point& GetLedgePos() const { return m_ledgePos; }
    float GetLedgeScale() const { return m_ledgeScale; }
    TextDrawNode* GetTextNode() const { return m_textNode; }
    engine::Scale9Sprite* GetWindow() const { return m_window; }
    engine::Sprite* GetLedgeSprite() const { return m_ledgeSprite; }

private:
    void Init(const std::string& text, const engine::Size& size, const engine::Point& ledgePos,
              float ledgeScale);

    uint8_t m_opacity = 255;
    engine::Color3B m_color;
    // Children, retained by the node tree.
    engine::Sprite* m_ledgeSprite = nullptr;
    std::string m_text;
    engine::Size m_size;
    engine::Point m_ledgePos;
    bool m_opacityModifyRGB = false;
    float m_ledgeScale = 0;
    TextDrawNode* m_textNode = nullptr;
    engine::Scale9Sprite* m_window = nullptr;
};
