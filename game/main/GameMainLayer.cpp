#include "game/main/GameMainLayer.h"

engine::Scene* GameMainLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(GameMainLayer::create());
    return scene;
}
