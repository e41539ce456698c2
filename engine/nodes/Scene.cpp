/*
 * Sizes a scene to the director's window and places its origin at its position.
 */
#include "engine/nodes/Scene.h"

#include "engine/core/Director.h"

namespace engine {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared()->getWinSize());
    return true;
}

} // namespace engine
