/*
 * Shows a number by turning it into text and giving each character a sprite cut from the glyph
 * strip. SetValue does the work: it limits the value, adds sprites when the text is longer than
 * before, places them against the right end of the field and hides the rest. Init and
 * SetEnableCanma both finish by calling it.
 */
#include "commonlib/ValueSprite.h"

#include "engine/core/Director.h"

#include <algorithm>

namespace {

// Glyph index of the comma in the strip, after "0".."9".
constexpr int kCommaGlyph = 10;

} // namespace

std::unique_ptr<ValueSprite> ValueSprite::create(Type type, engine::SpriteBatchNode* batch,
                                                 const engine::Point& position, int zOrder, int digitCount,
                                                 int pitch, int maximum, const engine::Rect& digitRect,
                                                 float scale, bool /*unretina*/) {
    if (!batch || !batch->getTexture()) return nullptr;
    std::unique_ptr<ValueSprite> sprite(new ValueSprite());
    sprite->Init(type, batch, position, zOrder, digitCount, pitch, maximum, digitRect, scale);
    return sprite;
}

void ValueSprite::Init(Type type, engine::SpriteBatchNode* batch, const engine::Point& position, int zOrder,
                       int digitCount, int pitch, int maximum, const engine::Rect& digitRect, float scale) {
    m_type = type;
    m_batch = batch;
    m_position = position;
    m_zOrder = zOrder;
    m_digitCount = digitCount;
    m_pitch = pitch;
    m_maximum = maximum;
    m_digitRect = digitRect;
    m_scale = scale;
    // Must come last, since it reads the fields set above.
    SetValue(0);
}

ValueSprite::~ValueSprite() {
    for (auto& sprite : m_sprites)
        sprite->removeFromParentAndCleanup(true);
}

void ValueSprite::SetEnableCanma() {
    m_commas = true;
    SetValue(m_value);
}

std::string ValueSprite::Text(int value) const {
    std::string digits = std::to_string(value);
    if (!m_commas) return digits;
    // A comma before every group of three from the right: 1234 -> 1,234, 123456 -> 123,456.
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // In "1234" three digits remain at i = 1, so the comma goes before the 2. The check on i
        // keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

engine::Rect ValueSprite::GlyphRect(char c) const {
    // The glyph number times the width gives the offset: with x 5 and width 20, '7' starts at 145.
    int glyph = c == ',' ? kCommaGlyph : c - '0';
    const engine::Rect& r = m_digitRect;
    return {r.origin.x + float(glyph) * r.size.width, r.origin.y, r.size.width, r.size.height};
}

void ValueSprite::SetValue(int value) {
    // With a maximum of 999, 1200 becomes 999 and -5 becomes 0. Zero is applied last, so it wins
    // even over a negative maximum.
    m_value = std::max(0, std::min(value, m_maximum));
    std::string text = Text(m_value);
    int length = int(text.size());
    while (int(m_sprites.size()) < length) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batch->getTexture(), m_digitRect);
        sprite->setScale(m_scale);
        m_batch->addChild(sprite, m_zOrder);
        m_sprites.emplace_back(sprite);
    }
    // The caller's y runs down from the top of the window; the nodes' y runs up from the bottom.
    float y = engine::Director::shared()->getWinSize().height - m_position.y;
    // Skips the unused slots on the left. With 5 slots of pitch 10 and 2 characters, x0 is 30 past
    // the reference point and the characters sit at 40 and 50, the last slot. A text longer than
    // the field runs out to the left.
    float x0 = m_position.x + float(m_pitch * (m_digitCount - 1) - m_pitch * (length - 1));
    for (int i = 0; i < length; ++i) {
        engine::Sprite* sprite = m_sprites[i].get();
        sprite->setTextureRect(GlyphRect(text[i]));
        sprite->setVisible(true);
        sprite->setPosition(x0 + float(m_pitch * (i + 1)), y);
    }
    // Going from 100 to 99 leaves a third sprite, which is hidden and kept for later.
    for (size_t i = length; i < m_sprites.size(); ++i)
        m_sprites[i]->setVisible(false);
}
