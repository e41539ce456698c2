// The pop-ups' open and close behind a full-screen cover (the menu's and the album's): the cover
// fades in, the screen is built or removed while it hides everything, and the cover fades out; an
// opening ends with the screen's title plate dropping into place. The owner keeps its own states
// and calls one Begin when a state starts and the matching Tick every frame of it.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

#include <functional>

class CoverSwap {
public:
    // Adds the cover, transparent, over everything of the owner; false without its picture.
    bool Init(engine::Node* owner);
    engine::Sprite* GetCover() const { return m_cover; }

    void BeginShow();
    // True once open. `build` makes the screen under the cover; `title` gives the title plate it
    // made, which drops in with the opening sound once the cover has gone.
    bool TickShow(float dt, const std::function<void()>& build,
                  const std::function<engine::Sprite*()>& title);
    void BeginClose();
    // True once closed; `remove` takes the screen away under the cover.
    bool TickClose(float dt, const std::function<void()>& remove);

private:
    // Steps 0 to 4 of a swap; true from step 5 on, once the cover has faded out.
    bool TickSwap(float dt, const std::function<void()>& underCover);

    engine::Sprite* m_cover = nullptr;
    int m_step = 0;
    float m_timer = 0;
};
