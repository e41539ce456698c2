/*
 * Builds a small looping showcase from pictures drawn in code, so its sprites need no image files.
 * Launching sets a 320 x 480 design space, in which the layer places its nodes, and runs page 0.
 * DemoLayer makes its own atlas and window in init, then reacts to touches: beginning or moving
 * places m_follower, and ending fades to a new scene with the next page number. Scene changes and
 * the pause in the background both go through the shared Director.
 */
#include "host/desktop/EngineDemo.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// A small generated atlas: four soft discs in warm colours, 64 x 64 each.
Texture2D* demoAtlas() {
    Image img(256, 64);
    const uint8_t colours[4][3] = {{240, 140, 90}, {250, 200, 90}, {120, 190, 150}, {120, 150, 220}};
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
                uint8_t* p = img.pixel(k * 64 + x, y);
                // Alpha falls from 1 at d = 28.5 to 0 at 29.5, a one-pixel soft rim; d = 29 gives
                // 0.5, stored as 127.
                float edge = std::clamp(29.5f - d, 0.0f, 1.0f);
                bool outline = d > 26.0f;
                // The highlight is centred 10 pixels off the middle on both axes and adds at most
                // 60, fading out 40 pixels away. The caps at 255 below keep sums such as 250 + 60
                // within a byte.
                float light = std::clamp(1.0f - std::hypot(dx + 10, dy + 10) / 40.0f, 0.0f, 1.0f) * 60;
                p[0] = outline ? 70 : uint8_t(std::min(255.0f, colours[k][0] + light));
                p[1] = outline ? 45 : uint8_t(std::min(255.0f, colours[k][1] + light));
                p[2] = outline ? 40 : uint8_t(std::min(255.0f, colours[k][2] + light));
                p[3] = uint8_t(edge * 255);
            }
    return Texture2D::createWithImage(std::move(img), 1);
}

// A 48 x 48 rounded window with 16-point borders, for the nine-slice demo.
Texture2D* demoWindow() {
    Image img(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Clamping to the inner square 12..36 makes d zero inside it and rounds the corners
            // outside it. On a middle row, pixel 1 has d = 12 - 1.5 = 10.5 and is opaque border,
            // while pixel 3 has 8.5 and is already fill.
            float cx = std::clamp(float(x) + 0.5f, 12.0f, 36.0f),
                  cy = std::clamp(float(y) + 0.5f, 12.0f, 36.0f);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            uint8_t* p = img.pixel(x, y);
            bool border = d > 8.5f;
            p[0] = border ? 90 : 255;
            p[1] = border ? 60 : 250;
            p[2] = border ? 50 : 240;
            p[3] = uint8_t(std::clamp(11.5f - d, 0.0f, 1.0f) * 255);
        }
    return Texture2D::createWithImage(std::move(img), 1);
}

class DemoLayer : public LayerColor {
public:
    static Scene* scene(int page) {
        Scene* s = Scene::create();
        auto* layer = createAutoreleased<DemoLayer>(page);
        s->addChild(layer);
        return s;
    }
    bool init(int page) {
        const Color4B bg[2] = {{250, 236, 214, 255}, {214, 232, 246, 255}};
        LayerColor::init(bg[page % 2]);
        m_page = page;
        setTouchEnabled(true);
        Texture2D* atlas = demoAtlas();
        // Three batches of one picture, a row of bobbing discs in each.
        for (int b = 0; b < 3; ++b) {
            SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas, 10);
            addChild(batch, b);
            for (int i = 0; i < 5; ++i) {
                // Row b starts b cells further on: row 1 shows cells 1, 2, 3, 0, 1.
                Sprite* s = Sprite::createWithTexture(atlas, Rect(float((i + b) % 4) * 64, 0, 64, 64));
                s->setScale(0.6f);
                s->setPosition(40.0f + i * 60, 380.0f - b * 50);
                batch->addChild(s);
                auto* up = MoveBy::create(0.6f, Vec2(0, 10));
                auto* down = MoveBy::create(0.6f, Vec2(0, -10));
                // The delay is part of the repeated sequence, so it recurs each round: disc 0
                // loops in 1.2 seconds, disc 4 in 1.6, and the row drifts out of step. The two
                // moves cancel, so the discs do not wander.
                s->runAction(RepeatForever::create(Sequence::create(
                    {DelayTime::create(0.1f * i), EaseInOut::create(up, 2), EaseInOut::create(down, 2)})));
            }
        }
        // The centre cell starts at 16 and is 16 wide, leaving 16 on each side. The corner curves
        // end at 12, so they keep their shape when the window grows to 260 x 90.
        auto* window =
            createAutoreleased<Scale9Sprite>(demoWindow(), Rect(0, 0, 48, 48), Rect(16, 16, 16, 16));
        window->setPreferredSize(Size(260, 90));
        window->setPosition(160, 150);
        addChild(window, 5);
        Label* en =
            Label::create(page % 2 ? "Second scene: tap to go back" : "Tap to cross-fade", "Arial", 16);
        en->setColor(Color3B(60, 40, 30));
        en->setPosition(160, 168);
        addChild(en, 6);
        Label* ja = Label::create("ようこそ、ペンノウへ！", "Arial", 16);
        ja->setColor(Color3B(60, 40, 30));
        ja->setPosition(160, 136);
        addChild(ja, 6);
        m_follower = Sprite::createWithTexture(atlas, Rect(64, 0, 64, 64));
        m_follower->setPosition(160, 240);
        addChild(m_follower, 7);
        m_follower->setScale(0);
        m_follower->runAction(EaseOut::create(ScaleTo::create(0.4f, 1.0f), 2));
        return true;
    }
    void touchesBegan(TouchSet* touches, Event*) override {
        if (touches && !touches->empty()) m_follower->setPosition(touches->front()->getLocation());
    }
    void touchesMoved(TouchSet* touches, Event*) override { touchesBegan(touches, nullptr); }
    // The end of a drag switches scenes too, as movement is not checked.
    void touchesEnded(TouchSet* touches, Event*) override {
        if (!touches || touches->empty()) return;
        Director::shared()->replaceScene(TransitionFade::create(0.5f, scene(m_page + 1)));
    }

private:
    // Grows by one with each switch; its parity picks the background and the label text.
    int m_page = 0;
    Sprite* m_follower = nullptr;
};

} // namespace

bool EngineDemo::applicationDidFinishLaunching() {
    Director* d = Director::shared();
    d->setDesignResolutionSize(Size(320, 480));
    d->setAnimationInterval(1.0 / 60.0);
    d->runWithScene(DemoLayer::scene(0));
    return true;
}

void EngineDemo::applicationDidEnterBackground() {
    Director::shared()->stopAnimation();
}

void EngineDemo::applicationWillEnterForeground() {
    Director::shared()->startAnimation();
}
