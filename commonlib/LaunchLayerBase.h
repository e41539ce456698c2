// The launch scene's layer: the splash picture, then "loading.png", then a frame for the
// preload, then the hand-over to the next scene. Each state's work happens on its own frame.
#pragma once

#include "commonlib/LayerBase.h"

class LaunchLayerBase : public LayerBase {
public:
    enum State {
        kStateIdle = 0,
        kStateInit = 1,
        kStateFadeOutEnd = 2,
        kStateCacheFile = 3,
        kStateReplaceScene = 4
    };

    // The splash shows once: its picture leaves the cache with the launch scene.
    ~LaunchLayerBase() override;

    bool init() override;
    void update(float dt) override;
    int GetLaunchState() const { return m_launchState; }

    virtual void tickStateCacheFile(float dt);
    virtual void tickStateReplaceScene(float dt);

protected:
    void tickStateFadeOutEnd(float dt);

    int m_launchState = kStateInit;
};
