/*
 * Supplies the game's share of two launch states: each override lets LaunchLayerBase do its own
 * step first, then adds the sound preloading or the scene change.
 */
#include "game/LaunchLayer.h"

#include "commonlib/MyAPI.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "game/common/SoundCues.h"
#include "game/main/GameMainLayer.h"

engine::Scene* LaunchLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LaunchLayer::create());
    return scene;
}

void LaunchLayer::tickStateCacheFile(float dt) {
    LaunchLayerBase::tickStateCacheFile(dt);
    CacheFile();
}

void LaunchLayer::tickStateReplaceScene(float dt) {
    LaunchLayerBase::tickStateReplaceScene(dt);
    // The main scene is built here, at the moment of the change, and comes in through black over
    // half a second.
    engine::Director::shared()->replaceScene(
        engine::TransitionFade::create(0.5f, GameMainLayer::scene(), engine::Color3B(0, 0, 0)));
}

void LaunchLayer::CacheFile() {
    // se00 and se01 are played rarely enough to load on demand.
    for (const char* name :
         {kSoundButton, kSoundPopUp, kSoundTitle, kSoundLetter, kSoundPickUp, kSoundBoxOpen, kSoundBubble,
          kSoundItemAppears, kSoundMoneyCount, kSoundFanfare, kSoundEndingPopUp})
        MyAPI::PreloadEffect(name);
}
