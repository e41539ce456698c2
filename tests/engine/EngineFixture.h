// Boots the director headless (320 x 480 design, a software-rendered frame) for each test and
// leaves it clean afterwards.
#pragma once

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* d = engine::Director::shared();
        d->reset();
        d->setDesignResolutionSize(engine::Size(320, 480));
        d->setFrameSize(engine::Size(320, 480));
        d->setContentScaleFactor(1);
        d->setRenderBackend(engine::createHeadlessRenderBackend(320, 480));
        d->setRenderEveryFrame(false);
    }
    void TearDown() override {
        engine::Director::shared()->reset();
        engine::Director::shared()->setRenderBackend(nullptr);
        engine::AutoreleasePool::shared().drain();
    }
    // A running scene that stays alive for the test.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared()->runWithScene(scene);
        return scene;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine::Director::shared()->mainLoop(dt);
    }
};
