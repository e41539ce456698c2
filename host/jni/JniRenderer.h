// What the host's GL renderer drives: the surface's creation (the first one launches the game,
// later ones follow a lost GL context), the frames, and the activity's pause and resume. All of
// it runs on the host's GL thread.
#pragma once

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

    // The one application object, none before the first surface.
    static AppMain* App();
};
