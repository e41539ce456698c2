/*
 * Runs the frame loop: queued input, finished HTTP requests, scheduled work, actions, a pending
 * scene change and drawing, in that order, followed by the release of the frame's autoreleased
 * objects. Input and scene changes are only stored when they are requested and take effect at
 * their own step of the loop. Either a running scene or a transition is on show, and drawing,
 * input and scene changes all depend on which. Drawing collects the node tree into a list, then
 * fills the bars around the design area with a tiled pattern and with the flat colours that reach
 * the edge.
 */
#include "engine/core/Director.h"

#include "engine/core/TransitionScene.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/services/HttpClient.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Created on first use and not deleted, so it stays usable while other statics are destroyed at
// exit.
Director* Director::shared() {
    static Director* director = new Director();
    return director;
}

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
}

void Director::setDesignResolutionSize(Size design) {
    m_designSize = design;
}

// Worked out afresh on each call, so a new frame or design size counts from the next call without
// any cache to refresh.
Viewport Director::viewport() const {
    return Viewport::showAll(int(m_frameSize.width), int(m_frameSize.height), m_designSize);
}

// Undoes the viewport's offset and scale and turns y over, as pixels count down from the top and
// design points up from the bottom. With a frame 640 high, scale 2 and no offsets, pixel (200,
// 100) becomes (100, 270). A scale of 0 or less gives the origin instead of a division by zero.
Vec2 Director::convertToDesign(Vec2 px) const {
    Viewport v = viewport();
    if (v.scale <= 0) return {};
    return {(px.x - v.offsetX) / v.scale, (m_frameSize.height - px.y - v.offsetY) / v.scale};
}

void Director::setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = std::move(backend);
}

// Only the first scene enters at once. When a scene or a transition is already there, the call
// becomes a replaceScene and waits for the frame's scene change.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene || m_transition) {
        replaceScene(scene);
        return;
    }
    m_runningScene = scene;
    scene->onEnter();
}

// Holds one pending scene: a second call before the change is applied replaces the first, whose
// scene then never enters through this queue.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    m_nextScene = scene;
}

void Director::queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> designTouches) {
    QueuedInput in;
    in.phase = phase;
    in.touches = std::move(designTouches);
    m_input.push_back(std::move(in));
}

void Director::queueKey(KeyCode key) {
    QueuedInput in;
    in.isKey = true;
    in.key = key;
    m_input.push_back(std::move(in));
}

// Walks the tree depth first with its own stack and lists a parent before its children. Children
// are pushed in reverse so that they come off the stack in their own order. The result holds
// references, so a layer stays alive even if a handler removes it from the tree.
void Director::collectInputLayers(std::vector<RefPtr<Layer>>& out, bool touch) const {
    Scene* scene = getRunningScene();
    if (!scene) return;
    std::vector<Node*> stack{scene};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (Layer* layer = node->asLayer()) {
            if (touch ? layer->isTouchEnabled() : layer->isKeypadEnabled()) out.emplace_back(layer);
        }
        const auto& children = node->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

// Updates the tracked touches first, then hands one set with all the changed ones to each enabled
// layer. m_touches keeps a finger's Touch from its began to its end, so handlers see the same
// object throughout.
void Director::dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    TouchSet set;
    std::vector<RefPtr<Touch>> keep;
    for (const auto& entry : touches) {
        // Named copies, not a structured binding: clang 14 cannot capture those in the lambda.
        const int id = entry.first;
        const Vec2 location = entry.second;
        auto it =
            std::find_if(m_touches.begin(), m_touches.end(), [&](const auto& e) { return e.first == id; });
        if (phase == TouchPhase::Began) {
            // A began for a finger we still track means we missed its end: start it afresh.
            if (it != m_touches.end()) m_touches.erase(it);
            // A new object starts with a count of one; once the map's entry has retained it, that
            // first count is given back.
            auto* touch = new Touch(id, location);
            m_touches.emplace_back(id, RefPtr<Touch>(touch));
            touch->release();
            set.push_back(touch);
            keep.emplace_back(touch);
            continue;
        }
        // A move or an end for a finger that is not tracked, such as one whose began came before a
        // reset, is dropped.
        if (it == m_touches.end()) continue;
        it->second->moveTo(location);
        set.push_back(it->second.get());
        // Must come before the erase below: that drops the tracked reference, while the handlers
        // still need the touch of a finger that has just been lifted.
        keep.push_back(it->second);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_touches.erase(it);
    }
    if (set.empty()) return;
    std::vector<RefPtr<Layer>> layers;
    // Collected once before any handler runs, so changes the handlers make to the tree do not
    // disturb the loop.
    collectInputLayers(layers, true);
    for (auto& layer : layers) {
        switch (phase) {
        case TouchPhase::Began:
            layer->touchesBegan(&set, nullptr);
            break;
        case TouchPhase::Moved:
            layer->touchesMoved(&set, nullptr);
            break;
        case TouchPhase::Ended:
            layer->touchesEnded(&set, nullptr);
            break;
        case TouchPhase::Cancelled:
            layer->touchesCancelled(&set, nullptr);
            break;
        }
    }
}

void Director::dispatchKey(KeyCode key) {
    std::vector<RefPtr<Layer>> layers;
    collectInputLayers(layers, false);
    for (auto& layer : layers) {
        if (key == KeyCode::Back)
            layer->keyBackClicked();
        else
            layer->keyMenuClicked();
    }
}

// The queue is swapped out first, so input queued by a handler waits for the next dispatch and
// cannot change the vector being walked. Events are handled in the order they were queued.
void Director::dispatchInput() {
    std::vector<QueuedInput> input;
    input.swap(m_input);
    for (const QueuedInput& in : input) {
        if (in.isKey)
            dispatchKey(in.key);
        else
            dispatchTouches(in.phase, in.touches);
    }
}

// Applies the pending scene, if there is one, then advances the transition. A transition that
// begins here also gets its first step here, with the same dt.
void Director::applySceneChange(float dt) {
    if (m_nextScene) {
        RefPtr<Scene> next = m_nextScene;
        // Emptied before any scene callback runs, so a replaceScene made from onEnter or onExit
        // stays queued for the next frame instead of being wiped.
        m_nextScene = RefPtr<Scene>();
        if (m_transition) { // a change during a transition ends it at once
            m_transition->finish();
            // The incoming scene becomes the running one, so the code below takes it out, or
            // passes it to a new transition, like any other running scene.
            m_runningScene = m_transition->incoming();
            m_transition = RefPtr<TransitionScene>();
        }
        if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
            m_transition = transition;
            transition->begin(m_runningScene.get());
            // The outgoing scene was passed to begin, and the director lets go of it:
            // m_runningScene stays empty until the transition ends.
            m_runningScene = RefPtr<Scene>();
        } else {
            if (m_runningScene) {
                m_runningScene->onExit();
                m_runningScene->cleanup();
            }
            m_runningScene = next;
            next->onEnter();
        }
    }
    if (m_transition && m_transition->step(dt)) {
        // The local reference keeps the transition alive through finish and incoming after the
        // member is cleared.
        RefPtr<TransitionScene> done = m_transition;
        m_transition = RefPtr<TransitionScene>();
        done->finish();
        m_runningScene = done->incoming();
    }
}

void Director::mainLoop(float dt) {
    // While paused or ended, only the pool is drained: queued input and a pending scene wait, and
    // the frame is not counted.
    if (!m_animating || m_ended) {
        AutoreleasePool::shared().drain();
        return;
    }
    dispatchInput();
    HttpClient::dispatchPendingCompletions();
    m_scheduler.update(dt);
    m_actionManager.update(dt);
    // Comes after the scheduler and the actions, so a scene change asked for by either is applied
    // in the same frame, once their updates are over.
    applySceneChange(dt);
    if (m_renderEveryFrame && m_backend) {
        drawScene();
        m_backend->present();
    }
    ++m_totalFrames;
    // Drained last, so objects autoreleased during the frame are still valid while it is drawn.
    AutoreleasePool::shared().drain();
}

void Director::setBorderPattern(Texture2D* texture, const Rect& tile, Color4B tint) {
    m_borderTexture = texture;
    m_borderTile = tile;
    m_borderTint = tint;
}

// Left and right take the full height of the frame, bottom and top only the width between them, so
// corners are not covered twice. With a design of 480 x 320, a frame of 1000 x 640, scale 2 and
// offsetX 20, the left bar is x -10 to 0 and the right one 480 to 490. The scale must not be 0;
// callers check it.
std::array<Rect, 4> Director::borderRects(const Viewport& v) const {
    // The frame in design points; the borders are its parts outside the design area.
    const float left = -v.offsetX / v.scale, right = (v.pixelWidth - v.offsetX) / v.scale;
    const float bottom = -v.offsetY / v.scale, top = (v.pixelHeight - v.offsetY) / v.scale;
    const float w = m_designSize.width, h = m_designSize.height;
    return {{
        {left, bottom, -left, top - bottom},
        {w, bottom, right - w, top - bottom},
        {0, bottom, w, -bottom},
        {0, h, w, top - h},
    }};
}

void Director::addBorderPattern(DrawList& list, const Viewport& v) const {
    if (!m_borderTexture || v.scale <= 0 || m_borderTile.size.width <= 0 || m_borderTile.size.height <= 0)
        return;
    const Size ts = m_borderTexture->getContentSize();
    if (ts.width <= 0 || ts.height <= 0) return;
    const float tw = m_borderTile.size.width, th = m_borderTile.size.height;
    for (const Rect& b : borderRects(v)) {
        // Skips the empty bars and the slivers that rounding can leave.
        if (b.size.width < 0.01f || b.size.height < 0.01f) continue;
        const float x1 = b.origin.x + b.size.width, y1 = b.origin.y + b.size.height;
        // Tiles lie on a grid that starts at the design origin, so the pattern lines up from bar
        // to bar. The floor rounds down for negative positions too: with tiles 64 wide, a bar from
        // -10 to 0 starts at the tile at -64 and shows its columns 54 to 64.
        for (float ty = std::floor(b.origin.y / th) * th; ty < y1; ty += th)
            for (float tx = std::floor(b.origin.x / tw) * tw; tx < x1; tx += tw) {
                // The part of this tile inside the border, and where that part lies in the tile.
                const float qx0 = std::max(tx, b.origin.x), qx1 = std::min(tx + tw, x1);
                const float qy0 = std::max(ty, b.origin.y), qy1 = std::min(ty + th, y1);
                if (qx1 <= qx0 || qy1 <= qy0) continue;
                const float u0 = (m_borderTile.origin.x + (qx0 - tx)) / ts.width;
                const float u1 = (m_borderTile.origin.x + (qx1 - tx)) / ts.width;
                // Texture rows count down from the top while y counts up, so the distance is
                // measured from the tile's top edge.
                const float v0 = (m_borderTile.origin.y + (ty + th - qy1)) / ts.height; // top edge
                const float v1 = (m_borderTile.origin.y + (ty + th - qy0)) / ts.height;
                const Vertex q[4] = {{{qx0, qy0}, u0, v1, m_borderTint},
                                     {{qx1, qy0}, u1, v1, m_borderTint},
                                     {{qx0, qy1}, u0, v0, m_borderTint},
                                     {{qx1, qy1}, u1, v0, m_borderTint}};
                list.addQuad(m_borderTexture.get(), q, BlendFunc::alpha());
            }
    }
}

namespace {
// The quad's extent in design points, as (x0, y0, x1, y1).
std::array<float, 4> quadBounds(const DrawCommand& c) {
    float x0 = c.v[0].position.x, x1 = x0, y0 = c.v[0].position.y, y1 = y0;
    for (const Vertex& p : c.v) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    }
    return {x0, y0, x1, y1};
}
} // namespace

// A side bar counts as reached only by a quad that spans the full height and touches that side, a
// bottom or top bar only by one that spans the full width. In a 480 x 320 design, a 480 x 40 strip
// along the bottom reaches the bottom bar alone; a quad over everything reaches all four. Half a
// point of slack absorbs rounding.
std::array<bool, 4> Director::bordersReached(const DrawCommand& c) const {
    const auto [x0, y0, x1, y1] = quadBounds(c);
    constexpr float kSlack = 0.5f;
    const float w = m_designSize.width, h = m_designSize.height;
    const bool wide = x0 <= kSlack && x1 >= w - kSlack, tall = y0 <= kSlack && y1 >= h - kSlack;
    // In the order of borderRects: left, right, bottom, top.
    return {tall && x0 <= kSlack, tall && x1 >= w - kSlack, wide && y0 <= kSlack, wide && y1 >= h - kSlack};
}

// Judges by how many texels the quad shows, not by its size on screen: at most two each way counts
// as one colour, as does a quad without a texture.
bool Director::isFlat(const DrawCommand& c) {
    if (!c.texture) return true;
    float u0 = c.v[0].u, u1 = u0, t0 = c.v[0].v, t1 = t0;
    for (const Vertex& p : c.v) {
        u0 = std::min(u0, p.u), u1 = std::max(u1, p.u);
        t0 = std::min(t0, p.v), t1 = std::max(t1, p.v);
    }
    // A stretched texel (a cover, a dim, a fade, a stage bar), not a picture.
    const float texelsWide = (u1 - u0) * float(c.texture->getPixelsWide());
    const float texelsHigh = (t1 - t0) * float(c.texture->getPixelsHigh());
    return texelsWide <= 2.0f && texelsHigh <= 2.0f;
}

void Director::addBorderCovers(DrawList& list, const Viewport& v, size_t sceneCommands) const {
    // The bars stand for more of the design's screen, so a flat colour that reaches across the
    // design area to its edge (a fade or a pop-up's dim over all of it, a talk's stage bar along
    // the top or the bottom) goes on into the bar beyond that edge, in the order it was drawn. A
    // picture across the same edge (the room, a backdrop) hides what was drawn there before it.
    if (!m_borderTexture || v.scale <= 0) return;
    const std::array<Rect, 4> borders = borderRects(v);
    // A frame of the design's own shape has no border: nothing to walk for.
    if (std::none_of(borders.begin(), borders.end(),
                     [](const Rect& b) { return b.size.width >= 0.01f && b.size.height >= 0.01f; }))
        return;
    std::array<std::vector<const DrawCommand*>, 4> covers;
    int clipDepth = 0;
    for (size_t i = 0; i < sceneCommands; ++i) {
        const DrawCommand& c = list.commands()[i];
        if (c.kind == DrawCommand::Kind::PushClip) {
            ++clipDepth;
            continue;
        }
        if (c.kind == DrawCommand::Kind::PopClip) {
            clipDepth = std::max(0, clipDepth - 1);
            continue;
        }
        // A clipped quad may show less than its corners say, so it neither extends into a bar nor
        // hides what does.
        if (clipDepth > 0) continue;
        const std::array<bool, 4> reached = bordersReached(c);
        const bool flat = isFlat(c);
        // Only the first corner's alpha is looked at, and additive quads do not count, as they
        // leave what lies below visible.
        const bool opaquePicture = !flat && c.v[0].color.a == 255 && c.blend == BlendFunc::alpha();
        for (size_t k = 0; k < 4; ++k) {
            if (!reached[k]) continue;
            if (flat)
                covers[k].push_back(&c);
            else if (opaquePicture)
                covers[k].clear();
        }
    }
    std::vector<DrawCommand> added;
    const float w = m_designSize.width, h = m_designSize.height;
    for (size_t k = 0; k < 4; ++k) {
        const Rect& b = borders[k];
        if (b.size.width < 0.01f || b.size.height < 0.01f) continue;
        for (const DrawCommand* c : covers[k]) {
            // All of the border once it lies 32 points or more inside the design area; less,
            // a share of the border next to the edge, so a bar sliding out past the edge narrows
            // in the border too instead of leaving it at once.
            constexpr float kFullDepth = 32;
            const auto [x0, y0, x1, y1] = quadBounds(*c);
            // Depth is the part of the quad inside the design area. A bottom strip with 16 points
            // still showing has a shareY of 0.5 and fills the half of the bar nearest the edge.
            // Side bars use shareX, bottom and top bars shareY.
            const float shareX = std::clamp((std::min(x1, w) - std::max(x0, 0.0f)) / kFullDepth, 0.0f, 1.0f);
            const float shareY = std::clamp((std::min(y1, h) - std::max(y0, 0.0f)) / kFullDepth, 0.0f, 1.0f);
            const float bw = b.size.width * shareX, bh = b.size.height * shareY;
            Rect r = b;
            if (k == 0) r = Rect(-bw, b.origin.y, bw, b.size.height);
            if (k == 1) r = Rect(w, b.origin.y, bw, b.size.height);
            if (k == 2) r = Rect(b.origin.x, -bh, b.size.width, bh);
            if (k == 3) r = Rect(b.origin.x, h, b.size.width, bh);
            if (r.size.width <= 0 || r.size.height <= 0) continue;
            // The copy keeps the texture coordinates, colours and blend, so the bar gets the same
            // shade as the scene; only the corners move.
            DrawCommand q = *c;
            q.v[0].position = {r.minX(), r.minY()}, q.v[1].position = {r.maxX(), r.minY()};
            q.v[2].position = {r.minX(), r.maxY()}, q.v[3].position = {r.maxX(), r.maxY()};
            added.push_back(q);
        }
    }
    // Added after the walk: adding to the list may move the commands the walk points at.
    for (const DrawCommand& q : added)
        list.addQuad(q.texture, q.v, q.blend);
}

// A transition is drawn in place of the running scene.
void Director::drawScene() {
    if (!m_backend) return;
    DrawList list;
    Node* root = m_transition ? static_cast<Node*>(m_transition.get()) : m_runningScene.get();
    if (root) root->visit(list, AffineTransform::identity());
    const Viewport v = viewport();
    // Counted before the pattern is added, so that addBorderCovers looks at the scene's own quads
    // only. The pattern goes in first because the covers have to lie over it.
    const size_t sceneCommands = list.size();
    addBorderPattern(list, v);
    addBorderCovers(list, v, sceneCommands);
    m_backend->render(list, v, m_clearColor);
}

// Draws a fresh frame and reads it back without presenting it. False without a backend, or when
// the reading or the writing fails.
bool Director::saveFrame(const std::string& path) {
    if (!m_backend) return false;
    drawScene();
    Image image;
    return m_backend->readFrame(image) && image.savePng(path);
}

// Leaves out the bars' pattern and covers and clears to transparent, so only what the scene draws
// ends up in the image.
bool Director::renderSceneToImage(Image& out) {
    if (!m_backend) return false;
    DrawList list;
    if (Scene* scene = getRunningScene()) scene->visit(list, AffineTransform::identity());
    Size px = getWinSizeInPixels();
    Viewport v = Viewport::showAll(int(px.width), int(px.height), m_designSize);
    return m_backend->renderOffscreen(list, v, Color4B(0, 0, 0, 0), out);
}

// Takes down whatever is on show and clears the queued input, tracked touches, pending scene and
// border picture. The backend, sizes and frame count stay as they are.
void Director::reset() {
    if (m_transition) {
        m_transition->finish();
        if (Scene* in = m_transition->incoming()) {
            // Finishing the transition may leave its incoming scene entered, so it gets its onExit
            // here before the cleanup, as the running scene does below.
            if (in->isRunning()) in->onExit();
            in->cleanup();
        }
        m_transition = RefPtr<TransitionScene>();
    }
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene = RefPtr<Scene>();
    }
    m_nextScene = RefPtr<Scene>();
    m_borderTexture = RefPtr<Texture2D>();
    m_input.clear();
    m_touches.clear();
    m_animating = true;
    m_ended = false;
    // Comes last, so objects autoreleased by the exit and cleanup calls above are released as
    // well.
    AutoreleasePool::shared().drain();
}

} // namespace engine
