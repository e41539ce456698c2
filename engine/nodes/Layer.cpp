/*
 * Gives a new layer its defaults; the design size is read once, at init.
 */
#include "engine/nodes/Layer.h"

#include "engine/core/Director.h"

namespace engine {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared()->getWinSize());
    return true;
}

} // namespace engine
