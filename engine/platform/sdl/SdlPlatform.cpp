/*
 * Connects SDL to the director: open picks a headless, SDL or GL ES 2 backend and hands it over,
 * then run launches the application and steps the director frame by frame. With a window, each
 * step first drains SDL's events into queued touches, key presses, lifecycle calls and size
 * changes. Window close, stop signals and requestQuit only set flags, which the loop checks
 * between steps before it leaves through the background callback. open must succeed before run.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/core/Director.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace engine {

// The window and context are owned here, while the two backend pointers are borrowed. At most one
// of them is set, and updateFrameSize picks its path by which one it is.
struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    SdlRenderBackend* backend = nullptr; // owned by the director
    Gles2RenderBackend* gles = nullptr;  // the same, with --renderer gles2
};

SdlPlatform::SdlPlatform(PlatformOptions options) : m_options(std::move(options)), m_impl(new Impl) {}

SdlPlatform::~SdlPlatform() {
    // The director owns the backend, so it has to let go of it while the context and window the
    // backend draws with still exist. The context then goes before its window.
    Director* director = Director::shared();
    director->reset();
    director->setRenderBackend(nullptr);
    if (m_impl->glContext) SDL_GL_DeleteContext(m_impl->glContext);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    delete m_impl;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On failure, whatever was already created stays in m_impl for the destructor to release.
bool SdlPlatform::open() {
    Director* director = Director::shared();
    if (m_options.headless) {
        // Without the video subsystem a headless run needs no display.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "pennow: SDL cannot start: %s\n", SDL_GetError());
            return false;
        }
        auto backend = SdlRenderBackend::createHeadless(m_options.width, m_options.height);
        if (!backend) return false;
        // The raw pointer is taken before the move, which leaves the local owner empty.
        m_impl->backend = backend.get();
        director->setRenderBackend(std::move(backend));
        director->setFrameSize(Size(float(m_options.width), float(m_options.height)));
        director->setRenderEveryFrame(false);
        return true;
    }
    // Stops SDL from making mouse events out of touches; otherwise one finger would arrive both as
    // a finger and as the mouse's touch 0.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Makes the Android back button arrive as an SDLK_AC_BACK key event instead of leaving the
    // app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "pennow: cannot open a window (%s); try --headless\n", SDL_GetError());
        return false;
    }
    const bool gles = m_options.renderer == PlatformOptions::Renderer::Gles2;
    // SDL reads these attributes when it creates a GL window, so they must be set before
    // SDL_CreateWindow.
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    m_impl->window = SDL_CreateWindow(
        m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width,
        m_options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gles ? SDL_WINDOW_OPENGL : 0));
    if (!m_impl->window) {
        std::fprintf(stderr, "pennow: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (gles) return openGles();
    auto backend = SdlRenderBackend::createForWindow(m_impl->window, true);
    if (!backend) return false;
    m_impl->backend = backend.get();
    director->setRenderBackend(std::move(backend));
    director->setRenderEveryFrame(true);
    updateFrameSize();
    return true;
}

bool SdlPlatform::openGles() {
    m_impl->glContext = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->glContext) {
        std::fprintf(stderr, "pennow: cannot make a GL ES 2 context: %s\n", SDL_GetError());
        return false;
    }
    // The swap interval applies to the current context, so this comes first; an interval of 1
    // waits for the vertical retrace.
    SDL_GL_MakeCurrent(m_impl->window, m_impl->glContext);
    SDL_GL_SetSwapInterval(1);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    auto backend = Gles2RenderBackend::create(w, h);
    if (!backend) return false;
    std::fprintf(stderr, "pennow: drawing with %s\n", Gles2RenderBackend::describeContext().c_str());
    // The hook holds a copy of the window pointer, so the window must outlive the backend.
    SDL_Window* window = m_impl->window;
    backend->setPresentHook([window] { SDL_GL_SwapWindow(window); });
    m_impl->gles = backend.get();
    Director* director = Director::shared();
    director->setRenderBackend(std::move(backend));
    director->setRenderEveryFrame(true);
    updateFrameSize();
    return true;
}

// The GL backend is told the new drawable size first, then the director takes the frame size back
// from it. The SDL backend is only asked for its size.
void SdlPlatform::updateFrameSize() {
    if (m_impl->gles) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
        m_impl->gles->setFrameSize(w, h);
        Director::shared()->setFrameSize(m_impl->gles->frameSize());
        return;
    }
    if (!m_impl->backend) return;
    Director::shared()->setFrameSize(m_impl->backend->frameSize());
}

void SdlPlatform::enterBackground(Application& app) {
    // Minimizing can report several events for one change; only the first reaches the application.
    // The flag is set before the callback, so a nested call returns at once.
    if (m_background) return;
    m_background = true;
    app.applicationDidEnterBackground();
}

void SdlPlatform::enterForeground(Application& app) {
    // The flag starts false, so the shown event of a new window does not count as a return to the
    // foreground.
    if (!m_background) return;
    m_background = false;
    app.applicationWillEnterForeground();
}

void SdlPlatform::pollEvents(Application& app) {
    Director* director = Director::shared();
    // Window pixels may differ from window units on high-density screens.
    auto toDesign = [&](float x, float y) {
        // Events come in window units, the director wants frame pixels: with a window 640 wide and
        // a frame 1280 wide, x = 100 becomes 200 before the design conversion.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(m_impl->window, &ww, &wh);
        Size px = director->getFrameSize();
        return director->convertToDesign({x * px.width / float(ww), y * px.height / float(wh)});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // The remaining events are still drained; run then leaves without stepping another
            // frame.
            m_quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground(app);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground(app);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                enterBackground(app);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                enterForeground(app);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                updateFrameSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseDown = true;
                director->queueTouches(TouchPhase::Began,
                                       {{0, toDesign(float(e.button.x), float(e.button.y))}});
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the button is held, so hovering sends no touches.
            if (m_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                director->queueTouches(TouchPhase::Moved,
                                       {{0, toDesign(float(e.motion.x), float(e.motion.y))}});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is dropped, so an Ended from the mouse always
            // follows its Began.
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseDown = false;
                director->queueTouches(TouchPhase::Ended,
                                       {{0, toDesign(float(e.button.x), float(e.button.y))}});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 in a window 640 wide
            // is 320 units, the form toDesign expects. The mask keeps ids positive and within an
            // int.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(m_impl->window, &ww, &wh);
            // Finger ids start at 1 so they never collide with the mouse's touch 0.
            int id = 1 + int(e.tfinger.fingerId & 0x3fffffff);
            Vec2 p = toDesign(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            director->queueTouches(phase, {{id, p}});
            break;
        }
        // Acting on release gives one press for a held key, since SDL repeats only the key-down
        // event.
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                director->queueKey(KeyCode::Back);
            else if (e.key.keysym.sym == SDLK_MENU || e.key.keysym.sym == SDLK_APPLICATION)
                director->queueKey(KeyCode::Menu);
            break;
        default:
            break;
        }
    }
}

namespace {

// A signal handler may portably write this type, and little else, so the handler just stores the
// number and the loop does the real work. Zero means no signal, as signal numbers are positive.
volatile std::sig_atomic_t s_stopSignal = 0;

void onStopSignal(int signal) {
    s_stopSignal = signal;
}

// The signals that end a run the way closing the window does (through the background, so the
// game saves): SIGINT and SIGTERM, a closed terminal (SIGHUP), a closed log pipe (SIGPIPE: the
// failed write itself is ignored), and SIGQUIT and SIGUSR1, which would otherwise end it at once
// without a save. In a window these replace SDL's own SIGINT and SIGTERM handlers for the run.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1};
constexpr size_t kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// Installs the handlers for the lifetime of one object and puts the previous ones back afterwards.
// As a local in run, it restores them on every return, a failed launch included.
struct StopSignals {
    StopSignals() {
        // Cleared before the handlers go in, so a signal from an earlier run cannot stop this one
        // and a new one is not erased.
        s_stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // A write or wait cut short by the signal goes on; the loop looks at the flag each frame.
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < kStopSignalCount; ++i)
            sigaction(kStopSignals[i], &action, &old[i]);
    }
    ~StopSignals() {
        for (size_t i = 0; i < kStopSignalCount; ++i)
            sigaction(kStopSignals[i], &old[i], nullptr);
    }
    // Entry i holds the previous action of kStopSignals[i].
    struct sigaction old[kStopSignalCount] {};
};

} // namespace

// Returns 1 when the launch fails, without the background call or end(), and 0 after a normal
// finish. An empty beforeFrame is allowed.
int SdlPlatform::run(Application& app, const std::function<bool(uint64_t)>& beforeFrame) {
    Director* director = Director::shared();
    StopSignals signals;
    if (!app.applicationDidFinishLaunching()) return 1;
    uint64_t frame = 0;
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    while (!m_quit && !director->isEnded()) {
        if (beforeFrame && !beforeFrame(frame)) break;
        // beforeFrame may itself have asked to quit or ended the director, so both are checked
        // again before stepping.
        if (m_quit || director->isEnded()) break;
        if (s_stopSignal) break;
        if (m_options.headless) {
            // The step is fixed and nothing sleeps, so game time does not depend on the machine's
            // speed: at 1/60, 60 frames make one second.
            director->mainLoop(float(m_options.dt));
        } else {
            pollEvents(app);
            if (m_quit) break;
            // A stall of 2 seconds is passed on as 0.25. Because last takes the real time, the
            // rest is dropped and not made up in later frames.
            uint64_t now = SDL_GetPerformanceCounter();
            double elapsed = double(now - last) / freq;
            last = now;
            // A stall (window dragged, debugger) must not turn into one huge step.
            director->mainLoop(float(std::min(elapsed, 0.25)));
            double interval = director->getAnimationInterval();
            // Sleeps for what is left of the interval, cut to whole milliseconds: 16.67 ms with 10
            // ms spent gives a delay of 6.
            double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
            // While nothing animates, the extra wait holds the loop to about 20 rounds a second at
            // most, which spares the processor.
            if (!director->isAnimating()) SDL_Delay(50);
        }
        ++frame;
    }
    // Closing goes through the background path, so the game saves before it ends.
    if (!director->isEnded()) enterBackground(app);
    director->end();
    return 0;
}

} // namespace engine
