// The game's launch layer: preloads the sound cues, then cross-fades into the main game.
#pragma once

#include "commonlib/LaunchLayerBase.h"
#include "engine/nodes/Scene.h"

class LaunchLayer : public LaunchLayerBase {
public:
    static LaunchLayer* create() { return engine::createAutoreleased<LaunchLayer>(); }
    static engine::Scene* scene();

    void tickStateCacheFile(float dt) override;
    void tickStateReplaceScene(float dt) override;

private:
    void CacheFile();
};
