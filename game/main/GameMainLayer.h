// The room scene. Until the room itself is built, the scene holds a plain scene layer: the launch
// hands over to it, and it answers the lifecycle and the back key like every layer.
#pragma once

#include "commonlib/LayerBase.h"
#include "engine/nodes/Scene.h"

class GameMainLayer : public LayerBase {
public:
    static GameMainLayer* create() { return engine::createAutoreleased<GameMainLayer>(); }
    static engine::Scene* scene();
};
