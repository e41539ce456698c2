/*
 * Shows a picture with six figures on it, fades the cover away, and then removes the figures one
 * after another. tick runs the states in a fixed order and ends in Idle, where nothing further
 * happens. m_timer counts up during fades and down during pauses, and m_step encodes both the
 * current figure and its phase. Figures are not kept in members but found by their tags.
 */
#include "game/story/EndingNode1.h"

#include "commonlib/StepTimer.h"
#include "game/common/CharInfoDefine.h"

#include <algorithm>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr engine::Rect kPictureRect(704, 816, 320, 208);
constexpr engine::Vec2 kPicturePos(160, 312);
constexpr int kZCover = 10;
constexpr float kCoverOutSeconds = 0.5f;
constexpr float kBeforeFigureSeconds = 1.0f;
constexpr float kFigureOutSeconds = 1.0f;

struct Figure {
    int type;           // main-character picture
    engine::Vec2 point; // design coordinates, bottom centre
};
// The type is a picture number, not the index: the last figure has index 5 but type 6.
constexpr Figure kFigures[EndingNode1::kFigureCount] = {
    {0, {73, 223}}, {1, {112, 276}}, {2, {127, 220}}, {3, {167, 284}}, {4, {182, 221}}, {6, {243, 222}},
};

} // namespace

bool EndingNode1::Init() {
    m_batchMain = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create("main_char.png", kBatchCapacity);
    if (!m_batchMain || !m_batchChar) return false;
    addChild(m_batchMain, 0);
    addChild(m_batchChar, 0);

    engine::Sprite* picture = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kPictureRect);
    picture->setPosition(kPicturePos);
    m_batchMain->addChild(picture, 0);

    m_cover = engine::Sprite::create("main.png", kCoverRect);
    m_cover->setScaleX(320);
    m_cover->setScaleY(480);
    m_cover->setPosition(engine::Vec2(160, 240));
    // Fully opaque from the start, so the scene is hidden until the first fade.
    m_cover->setOpacity(255);
    addChild(m_cover, kZCover);

    for (int i = 0; i < kFigureCount; ++i) {
        engine::Sprite* figure = engine::Sprite::createWithTexture(
            m_batchChar->getTexture(), CharInfoDefine::GetTextureRectMainChar(kFigures[i].type));
        // The table's points are where the figures stand, so the anchor moves to the bottom
        // centre.
        figure->setAnchorPoint(engine::Vec2(0.5f, 0));
        figure->setPosition(kFigures[i].point);
        // The z order falls from 6 to 1, so earlier figures stand in front of later ones and are
        // also the first to fade.
        m_batchChar->addChild(figure, 6 - i, kTagFigure + i);
    }
    m_state = kStateInitFadeIn;
    return true;
}

engine::Sprite* EndingNode1::GetFigure(int i) const {
    // Gives null for a figure that has been removed, since its tag is no longer found.
    return dynamic_cast<engine::Sprite*>(m_batchChar->getChildByTag(kTagFigure + i));
}

void EndingNode1::tick(float dt) {
    switch (m_state) {
    case kStateInitFadeIn:
        tickStateInitFadeIn(dt);
        break;
    case kStateFadeIn:
        tickStateFadeIn(dt);
        break;
    case kStateInitFadeOutChar:
        tickStateInitFadeOutChar(dt);
        break;
    case kStateFadeOutChar:
        tickStateFadeOutChar(dt);
        break;
    default:
        break;
    }
}

void EndingNode1::tickStateInitFadeIn(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateFadeIn;
}

void EndingNode1::tickStateFadeIn(float dt) {
    // The clamp keeps a at 1 or below, so the opacity cannot go negative before the cast. At 0.25
    // seconds a is 0.5 and the opacity 127.
    m_timer = std::min(m_timer + dt, kCoverOutSeconds);
    float a = m_timer / kCoverOutSeconds;
    m_cover->setOpacity(uint8_t((1 - a) * 255));
    if (a >= 1) m_state = kStateInitFadeOutChar;
}

void EndingNode1::tickStateInitFadeOutChar(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateFadeOutChar;
}

// Three steps per figure: the pause is set, waited for, then the figure fades out and goes.
void EndingNode1::tickStateFadeOutChar(float dt) {
    // Step 7, for example, is figure 2 in phase 1, the wait. Step 18 gives 6, which ends the
    // sequence after all figures.
    int i = m_step / 3;
    if (i >= kFigureCount) {
        m_state = kStateIdle;
        return;
    }
    switch (m_step % 3) {
    case 0:
        m_timer = kBeforeFigureSeconds;
        ++m_step;
        break;
    case 1:
        if (CountDown(m_timer, dt)) ++m_step; // the timer is 0 again for the fade
        break;
    default: {
        m_timer = std::min(m_timer + dt, kFigureOutSeconds);
        float a = m_timer / kFigureOutSeconds;
        engine::Sprite* figure = GetFigure(i);
        if (figure) figure->setOpacity(uint8_t((1 - a) * 255));
        if (a < 1) break;
        // Once the figure is gone, the timer is cleared and the next step starts the following
        // figure's pause.
        if (figure) figure->removeFromParent();
        m_timer = 0;
        ++m_step;
        break;
    }
    }
}
