/*
 * Runs the launch screen as a state machine that update steps once per frame. The splash's delayed
 * action, or a missing splash picture, starts the sequence; the loading picture, cache and scene
 * steps then follow on separate frames. The two virtual steps only move the state on here, which
 * leaves room for overrides to do the work.
 */
#include "commonlib/LaunchLayerBase.h"

#include "commonlib/AppMainBase.h"
#include "commonlib/MyAPI.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

#include <cstdio>

LaunchLayerBase::~LaunchLayerBase() {
    engine::TextureCache* cache = engine::TextureCache::shared();
    if (engine::Texture2D* splash = cache->textureForKey("Default.png")) cache->removeTexture(splash);
}

bool LaunchLayerBase::init() {
    if (!LayerBase::init()) return false;
    m_launchState = kStateInit;
    engine::Size win = engine::Director::shared()->getWinSize();
    setColor(engine::Color3B(255, 255, 255));
    setOpacity(255);
    setContentSize(win);
    if (engine::Sprite* splash = engine::Sprite::create("Default.png")) {
        splash->setPosition(win.width / 2, win.height / 2);
        if (AppMainBase::Instance() && AppMainBase::Instance()->GetOrientation() == 1)
            splash->setRotation(-90);
        addChild(splash);
        // The layer waits in kStateIdle until this action fires, half a second into the splash.
        splash->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f),
             engine::CallFunc::create([this] { m_launchState = kStateFadeOutEnd; })}));
    } else {
        // Without the splash nothing would ever end the wait: go on at the first frame.
        std::fprintf(stderr, "launch: no splash picture Default.png, starting without it\n");
        m_launchState = kStateFadeOutEnd;
    }
    MyAPI::InitMask();
    scheduleUpdate();
    return true;
}

void LaunchLayerBase::update(float dt) {
    switch (m_launchState) {
    case kStateInit:
        // Going idle here leaves the next move to the splash action.
        m_launchState = kStateIdle;
        break;
    case kStateFadeOutEnd:
        tickStateFadeOutEnd(dt);
        break;
    case kStateCacheFile:
        tickStateCacheFile(dt);
        break;
    case kStateReplaceScene:
        tickStateReplaceScene(dt);
        break;
    default:
        break;
    }
}

void LaunchLayerBase::tickStateFadeOutEnd(float) {
    engine::Size win = engine::Director::shared()->getWinSize();
    if (engine::Sprite* loading = engine::Sprite::create("loading.png")) {
        // Unsmoothed sampling keeps the picture's pixels sharp at the double scale set below.
        loading->getTexture()->setAliasTexParameters();
        // With the top left corner as anchor, the picture hangs down from 20 units above the
        // bottom edge, starting 82 units from the right.
        loading->setAnchorPoint({0, 1});
        loading->setPosition(win.width - 82, 20);
        loading->setScale(2.0f);
        addChild(loading);
    }
    m_launchState = kStateCacheFile;
}

void LaunchLayerBase::tickStateCacheFile(float) {
    // An override has to move the state on as well, or update repeats this step every frame.
    m_launchState = kStateReplaceScene;
}

void LaunchLayerBase::tickStateReplaceScene(float) {
    // Idle keeps the hand-over from running again on the next frame.
    m_launchState = kStateIdle;
}
