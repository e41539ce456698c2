// What the page's script (and the browser test) may ask the running game, as plain C functions
// the page calls through the module: the frame count, holding and releasing the frames, the
// built-in player, a picture of the frame, the idle items' places on the page, the money and
// points, and how many saves reached the browser's storage. Nothing here changes the game's state
// except through its input path.
#pragma once

#include "engine/render/Image.h"

class WebPageApi {
public:
    // The frame drawn now, read back; empty when there is nothing to draw with.
    static const engine::Image& Screenshot();
    // The picture the last Screenshot() took.
    static const engine::Image& LastScreenshot();
};
