// A non-negative number drawn with one sprite per character, cut from a strip of glyphs
// "0".."9" and "," in a sprite batch's picture, right-aligned in a field of a fixed number of
// slots. Not a node: it puts its sprites into the caller's batch.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ValueSprite {
public:
    enum Type : int32_t {
        // The text ends in the last slot of the field.
        kTypeRight = 2,
    };

    // position: the field's reference point, origin at the top left of the window; slots 1..N lie
    // pitch apart to its right. digitRect: atlas rectangle of the glyph "0"; the other glyphs
    // follow it in one row. unretina is taken for the call's shape only: the sprites are always
    // plain sprites. Shows 0 at once. Null without a batch.
    static std::unique_ptr<ValueSprite> create(Type type, engine::SpriteBatchNode* batch,
                                               const engine::Point& position, int zOrder, int digitCount,
                                               int pitch, int maximum, const engine::Rect& digitRect,
                                               float scale, bool unretina);
    // Takes the sprites out of the batch.
    virtual ~ValueSprite();
    ValueSprite(const ValueSprite&) = delete;
    ValueSprite& operator=(const ValueSprite&) = delete;

    // Shows value, at most the maximum. There is no minus glyph: a negative value shows 0.
    void SetValue(int value);
    // Thousands commas from now on; shows the current value again.
    void SetEnableCanma();
    int GetValue() const { return m_value; }

private:
    ValueSprite() = default;
    void Init(Type type, engine::SpriteBatchNode* batch, const engine::Point& position, int zOrder,
              int digitCount, int pitch, int maximum, const engine::Rect& digitRect, float scale);
    std::string Text(int value) const;
    engine::Rect GlyphRect(char c) const;

    engine::RefPtr<engine::SpriteBatchNode> m_batch;
    // Kept until destruction and reused, one per character shown so far.
    std::vector<engine::RefPtr<engine::Sprite>> m_sprites;
    engine::Point m_position;
    engine::Rect m_digitRect;
    Type m_type = kTypeRight;
    int m_zOrder = 0;
    int m_digitCount = 0;
    int m_pitch = 0;
    int m_maximum = 0;
    int m_value = 0;
    float m_scale = 1;
    bool m_commas = false;
};
