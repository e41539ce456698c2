/*
 * Runs the game inside a browser page, turning the page's events and animation frames into calls
 * on the shared Director. open() makes the WebGL context, hands the render backend to the director
 * and hooks up the input and page events; start() then launches the application and asks the
 * browser for display frames. Each display frame goes through runDisplayFrame into step, which
 * asks the owner's beforeFrame hook before it advances the director. Hiding, leaving and ending
 * all meet in enterBackground, whose flag stops the application from being told twice in a row.
 * open() has to succeed before start(), and events that arrive between the two find no application
 * and leave it alone.
 */
#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Director.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/gles2/Gles2RenderBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A stall (a busy tab, a debugger) must not turn into one huge step; the desktop window holds the
// same bound.
constexpr double kMaxFrameSeconds = 0.25;
// Fixed steps in fast mode stop after this much of a display frame, so the page stays responsive.
constexpr double kFastBudgetMs = 10;
// Each side is limited on its own, so a 10000 x 500 canvas becomes 8192 x 500 and its proportions
// change.
constexpr int kMaxFrameSide = 8192;

} // namespace

// The canvas's client rectangle (CSS pixels): left, top, width, height.
EM_JS(void, pennow_canvas_rect, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// html5.h has no page-lifecycle events: pagehide is the last moment a closing tab gives.
EM_JS(void, pennow_listen_page_lifecycle, (), {
    window.addEventListener(
        'pagehide', function() { Module['_pennow_web_page_hidden'](); });
    window.addEventListener(
        'pageshow', function(e) {
            // pageshow also fires on an ordinary load, where persisted is false; a page that comes
            // back from the back-forward cache sets it, and that one was sent to the background by
            // pagehide.
            if (e.persisted) Module['_pennow_web_page_shown']();
        });
});

EM_JS(int, pennow_document_hidden, (), { return document.visibilityState == 'hidden' ? 1 : 0; });

extern "C" {
// The window listeners are not removed, so this can be called when no platform exists; current()
// is null then and nothing happens.
EMSCRIPTEN_KEEPALIVE void pennow_web_page_hidden() {
    if (engine::WebPlatform* p = engine::WebPlatform::current()) p->pageHidden();
}
EMSCRIPTEN_KEEPALIVE void pennow_web_page_shown() {
    if (engine::WebPlatform* p = engine::WebPlatform::current()) p->pageShown();
}
}

namespace engine {

WebPlatform* WebPlatform::s_current = nullptr;

WebPlatform::WebPlatform(WebPlatformOptions options) : m_options(std::move(options)) {
    s_current = this;
}

WebPlatform::~WebPlatform() {
    // A platform constructed later has already replaced the pointer, and destroying the older one
    // must not clear it.
    if (s_current == this) s_current = nullptr;
    Director* director = Director::shared();
    director->reset();
    // The director owns the backend, so this has to come before the context is destroyed: whatever
    // the backend frees on its way out still has its context.
    director->setRenderBackend(nullptr);
    if (m_context) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(m_context));
}

bool WebPlatform::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE; // the page never shows through the game
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE; // screenshots read the frame before it is shown
    const char* canvas = m_options.canvas.c_str();
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attrs);
    // Valid handles are positive; zero and negative values are errors.
    if (context <= 0) {
        std::fprintf(stderr, "pennow: this browser gives no WebGL context (error %d)\n", int(context));
        return false;
    }
    // Stored before anything else can fail, so the destructor also destroys the context when the
    // backend cannot be made.
    m_context = intptr_t(context);
    emscripten_webgl_make_context_current(context);
    // With no backend yet this just sizes the canvas, and the backend below is created with the
    // size read back from it.
    updateFrameSize();
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas, &w, &h);
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size(canvas, &pw, &ph);
    auto backend = Gles2RenderBackend::create(pw, ph);
    if (!backend) return false;
    std::printf("pennow: drawing with %s on a %d x %d canvas\n",
                Gles2RenderBackend::describeContext().c_str(), pw, ph);
    // The plain pointer is taken before ownership moves to the director; after the move, backend
    // is empty.
    m_backend = backend.get();
    Director* director = Director::shared();
    director->setRenderBackend(std::move(backend));
    director->setFrameSize(Size(float(pw), float(ph)));
    // In fast mode runDisplayFrame draws once per batch of steps, so the director must not draw at
    // every step. The fast option without fixedStep changes nothing.
    director->setRenderEveryFrame(!(m_options.fixedStep && m_options.fast));
    installCallbacks();
    return true;
}

void WebPlatform::updateFrameSize() {
    const char* canvas = m_options.canvas.c_str();
    int pw = m_options.width, ph = m_options.height;
    // Both sides must be given: 640 x 0 is ignored as a whole. Otherwise the page decides, so 800
    // x 600 CSS pixels at a ratio of 1.5 give 1200 x 900.
    if (pw <= 0 || ph <= 0) {
        double w = 0, h = 0;
        emscripten_get_element_css_size(canvas, &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        pw = int(std::lround(w * ratio));
        ph = int(std::lround(h * ratio));
    }
    // A hidden or collapsed canvas still gets a frame; an absurd one does not become gigabytes.
    pw = std::clamp(pw, 1, kMaxFrameSide);
    ph = std::clamp(ph, 1, kMaxFrameSide);
    int oldW = 0, oldH = 0;
    emscripten_get_canvas_element_size(canvas, &oldW, &oldH);
    // Assigning a canvas its size clears it, even when the value is the same, so an unchanged size
    // is left alone.
    if (oldW != pw || oldH != ph) emscripten_set_canvas_element_size(canvas, pw, ph);
    if (!m_backend) return;
    m_backend->setFrameSize(pw, ph);
    Director::shared()->setFrameSize(Size(float(pw), float(ph)));
}

void WebPlatform::installCallbacks() {
    const char* canvas = m_options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebPlatform::onMouse);
    // Moves and the release are followed outside the canvas too, so a drag that leaves it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebPlatform::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebPlatform::onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebPlatform::onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebPlatform::onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebPlatform::onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebPlatform::onTouch);
    // A held key repeats its keydown but is released once, so listening to keyup queues one key
    // per press.
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebPlatform::onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::onResize);
    // Returning true prevents the default action, and without that the browser does not restore a
    // lost context.
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE,
                                             [](int, const void*, void*) -> EM_BOOL { return EM_TRUE; });
    emscripten_set_webglcontextrestored_callback(
        canvas, this, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
            auto* p = static_cast<WebPlatform*>(self);
            // The context keeps its handle; everything made in it is gone and uploads again.
            emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(p->m_context));
            if (p->m_backend) p->m_backend->contextLost();
            return EM_TRUE;
        });
    pennow_listen_page_lifecycle();
}

bool WebPlatform::start(Application& app, BeforeFrame beforeFrame, std::function<void()> onEnd) {
    m_app = &app;
    m_beforeFrame = std::move(beforeFrame);
    m_onEnd = std::move(onEnd);
    // m_app and m_onEnd are already set, so a refused launch still passes through finish: the
    // application goes to the background and onEnd runs before start returns false.
    if (!app.applicationDidFinishLaunching()) {
        finish();
        return false;
    }
    // A page opened in a background tab starts in the background.
    if (pennow_document_hidden()) enterBackground(app);
    emscripten_request_animation_frame_loop(&WebPlatform::onAnimationFrame, this);
    return true;
}

// Returning false is what ends the browser's animation frame loop.
int WebPlatform::onAnimationFrame(double time, void* self) {
    return static_cast<WebPlatform*>(self)->runDisplayFrame(time) ? EM_TRUE : EM_FALSE;
}

bool WebPlatform::runDisplayFrame(double timeMs) {
    if (m_finished) return false;
    Director* director = Director::shared();
    // The first frame, and the first after a return from the background, has no earlier time to
    // measure from and takes the configured dt. Later ones use the gap: 1000 ms then 1020 ms gives
    // 0.02 s, while a gap of 3000 ms is cut to 0.25 s below.
    double realDt = m_lastTimeMs < 0 ? m_options.dt : (timeMs - m_lastTimeMs) / 1000.0;
    // Moves on even when the owner makes the step wait, so waiting time does not pile up into a
    // later step.
    m_lastTimeMs = timeMs;
    realDt = std::clamp(realDt, 0.0, kMaxFrameSeconds);
    if (!m_options.fixedStep) {
        if (!step(float(realDt))) return false;
        return true;
    }
    if (!m_options.fast) return step(float(m_options.dt));
    const double begin = emscripten_get_now();
    bool stepped = false;
    do {
        // step returns true both for a frame that ran and for one told to wait; the unchanged
        // index tells them apart. Without this test the loop would keep asking a waiting owner
        // until the budget ran out.
        const uint64_t before = m_frame;
        if (!step(float(m_options.dt))) return false;
        if (m_frame == before) break; // the owner waits
        stepped = true;
    } while (emscripten_get_now() - begin < kFastBudgetMs);
    // One draw covers the whole batch, including steps made before the owner asked to wait.
    // Nothing is drawn if no step ran or the game is in the background.
    if (stepped && m_backend && !m_background) {
        director->drawScene();
        m_backend->present();
    }
    return true;
}

// Returns false when the loop must end, and finish has run by then. True means carry on, whether
// or not a frame ran.
bool WebPlatform::step(float dt) {
    Director* director = Director::shared();
    if (m_quit || director->isEnded()) {
        finish();
        return false;
    }
    if (m_beforeFrame) {
        switch (m_beforeFrame(m_frame)) {
        case FrameGo::Wait:
            // m_frame is not advanced, so the next call asks about the same index again.
            return true;
        case FrameGo::End:
            finish();
            return false;
        case FrameGo::Run:
            break;
        }
    }
    // Checked a second time because beforeFrame may itself have asked to quit or ended the
    // director.
    if (m_quit || director->isEnded()) {
        finish();
        return false;
    }
    director->mainLoop(dt);
    ++m_frame;
    return true;
}

void WebPlatform::finish() {
    if (m_finished) return;
    // Set before the calls out, so if the application or onEnd leads back here, the second call
    // returns at once.
    m_finished = true;
    // As on the desktop, the end goes through the background, so the game saves.
    if (m_app) enterBackground(*m_app);
    // Comes after the background call, so the game saves while the director has not yet been
    // ended.
    Director::shared()->end();
    if (m_onEnd) m_onEnd();
}

// Unlike finish, this neither ends the director nor calls onEnd, and a later finish returns early.
// The next display frame sees m_finished and ends the loop.
void WebPlatform::stop() {
    if (m_app && !m_finished) enterBackground(*m_app);
    m_finished = true;
}

void WebPlatform::enterBackground(Application& app) {
    // Closing a tab can bring both a visibility change and a pagehide; the application hears of
    // the first.
    if (m_background) return;
    m_background = true;
    app.applicationDidEnterBackground();
}

void WebPlatform::enterForeground(Application& app) {
    if (!m_background) return;
    m_background = false;
    m_lastTimeMs = -1; // the time away is the game clock's to catch up, not one frame's
    app.applicationWillEnterForeground();
}

void WebPlatform::pageHidden() {
    if (m_app && !m_finished) enterBackground(*m_app);
    // The save the background made, and anything still waiting, go now: no later task runs.
    WebStorage::persistNow();
}

void WebPlatform::pageShown() {
    // A page can be restored while its tab is still hidden; the visibility change brings it
    // forward later.
    if (m_app && !m_finished && !pennow_document_hidden()) enterForeground(*m_app);
}

Vec2 WebPlatform::clientToDesign(double clientX, double clientY) const {
    double rect[4] = {0, 0, 0, 0};
    pennow_canvas_rect(m_options.canvas.c_str(), rect);
    Director* director = Director::shared();
    const Size px = director->getFrameSize();
    // Scales CSS pixels to frame pixels. With the canvas at left 100, 400 CSS pixels wide and a
    // frame 800 wide, clientX 150 becomes (150 - 100) * 2 = 100. A canvas without area uses a
    // scale of 1 instead of dividing by zero.
    const double sx = rect[2] > 0 ? px.width / rect[2] : 1, sy = rect[3] > 0 ? px.height / rect[3] : 1;
    return director->convertToDesign({float((clientX - rect[0]) * sx), float((clientY - rect[1]) * sy)});
}

bool WebPlatform::designToClient(float x, float y, double& clientX, double& clientY) const {
    double rect[4] = {0, 0, 0, 0};
    pennow_canvas_rect(m_options.canvas.c_str(), rect);
    Director* director = Director::shared();
    const Size px = director->getFrameSize();
    // On false the two outputs are left as they were.
    if (rect[2] <= 0 || rect[3] <= 0 || px.width <= 0 || px.height <= 0) return false;
    const Vec2 p = director->viewport().toPixels({x, y});
    // The inverse of clientToDesign: frame pixel 100 of 800, on a canvas 400 wide at left 100,
    // gives 100 + 100 * 400 / 800 = 150.
    clientX = rect[0] + p.x * rect[2] / px.width;
    clientY = rect[1] + p.y * rect[3] / px.height;
    return true;
}

int WebPlatform::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    Director* director = Director::shared();
    const Vec2 at = p->clientToDesign(double(e->clientX), double(e->clientY));
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // The mouse acts as one finger with id 0, pressed by the primary button. A second press
        // without a release in between is dropped, so Began is not queued twice for it.
        if (e->button != 0 || p->m_mouseDown) return EM_FALSE;
        p->m_mouseDown = true;
        director->queueTouches(TouchPhase::Began, {{0, at}});
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // Moves without a press that began on the canvas are hovering, which a finger cannot do.
        if (!p->m_mouseDown) return EM_FALSE;
        director->queueTouches(TouchPhase::Moved, {{0, at}});
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Releasing another button during a drag does not end it, nor does a release whose press
        // was elsewhere on the page.
        if (e->button != 0 || !p->m_mouseDown) return EM_FALSE;
        p->m_mouseDown = false;
        director->queueTouches(TouchPhase::Ended, {{0, at}});
        return EM_FALSE;
    default:
        return EM_FALSE;
    }
}

int WebPlatform::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    TouchPhase phase = TouchPhase::Moved;
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        phase = TouchPhase::Began;
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        phase = TouchPhase::Ended;
        break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        // The system took the touches (a gesture, a dialog): released, nothing fires.
        phase = TouchPhase::Cancelled;
        break;
    default:
        break;
    }
    std::vector<std::pair<int, Vec2>> touches;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change: when one of two is lifted, just that
        // one may be reported as Ended.
        if (!t.isChanged) continue;
        // Finger ids start at 1 so they never collide with the mouse's touch 0; the browser keeps
        // a finger's identifier for its whole gesture.
        const int id = 1 + int(t.identifier & 0x3fffffff);
        // The mask keeps 30 bits, so a negative identifier still gives a positive id and adding 1
        // cannot overflow: 0 becomes 1, and -1 becomes 0x40000000.
        touches.emplace_back(id, p->clientToDesign(double(t.clientX), double(t.clientY)));
    }
    if (!touches.empty()) Director::shared()->queueTouches(phase, std::move(touches));
    // Handled here: no emulated mouse events, no scrolling or zooming of the page. A cancel
    // cannot be prevented (the browser says so when asked).
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

int WebPlatform::onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
        std::strcmp(e->key, "BrowserBack") == 0) {
        Director::shared()->queueKey(KeyCode::Back);
        return EM_TRUE;
    }
    if (std::strcmp(e->key, "ContextMenu") == 0) {
        Director::shared()->queueKey(KeyCode::Menu);
        return EM_TRUE;
    }
    return EM_FALSE;
}

int WebPlatform::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    // Before start there is no application to tell; start checks for a hidden page itself.
    if (!p->m_app || p->m_finished) return EM_FALSE;
    if (e->hidden)
        p->enterBackground(*p->m_app);
    else
        p->enterForeground(*p->m_app);
    return EM_FALSE;
}

int WebPlatform::onResize(int, const EmscriptenUiEvent*, void* self) {
    // With a fixed size in the options this arrives at the same size again and the canvas is not
    // touched.
    static_cast<WebPlatform*>(self)->updateFrameSize();
    return EM_FALSE;
}

} // namespace engine
