// What the host's GL renderer drives: the surface's creation (the first one launches the game,
// later ones follow a lost GL context), the frames, touches and keys, and the activity's pause
// and resume. All of it runs on the host's GL thread.
#pragma once

#include "engine/core/Director.h"

#include <utility>
#include <vector>

class AppMain;

class JniRenderer {
public:
    static void SurfaceCreated(int width, int height);
    // One frame stepped by the real time since the previous one (at most a quarter second, as the
    // desktop window does; the first frame, and the first after a resume, step one animation
    // interval); false once the director has ended (the host then finishes the activity).
    static bool Render();
    static void Pause();
    static void Resume();

    // Touches in surface pixels from the top left, each with the id the host keeps for its finger.
    static void Touches(engine::TouchPhase phase, const std::vector<std::pair<int, engine::Vec2>>& pixels);
    static void Key(engine::KeyCode key);

    // A repeatable run (the test host's): every frame steps `seconds` of game time and of the
    // game's clock, after the answers to the requests sent before it have come; 0 is real time.
    static void SetFixedStep(double seconds);

    // The one application object, none before the first surface.
    static AppMain* App();
};
