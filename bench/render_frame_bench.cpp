// One frame of 150 sprites in three batches, visited and drawn off-screen by the engine, against
// the same quads handed straight to SDL (the floor no engine can beat on this backend).
#include "BaselineReporter.h"

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL.h>

using namespace engine;

namespace {

constexpr int kBatches = 3, kPerBatch = 50;

Image makeAtlas() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            // Alpha alternates in 8-pixel checks, 160 at (0, 0) and 255 at (8, 0), so blending has
            // real work to do.
            p[3] = uint8_t(((x / 8 + y / 8) % 2) ? 255 : 160);
        }
    return img;
}

struct Setup {
    SdlRenderBackend* backend = nullptr;
    Scene* scene = nullptr;
    Texture2D* atlases[kBatches] = {};

    Setup() {
        Director* d = Director::shared();
        d->setDesignResolutionSize(Size(320, 480));
        d->setFrameSize(Size(320, 480));
        auto b = SdlRenderBackend::createHeadless(320, 480);
        // Taken before the move below empties b; the director holds the backend from then on.
        backend = b.get();
        d->setRenderBackend(std::move(b));
        scene = Scene::create();
        scene->retain();
        for (int k = 0; k < kBatches; ++k) {
            // A texture for each batch, though the pixels are equal: SdlFloor tells the batches
            // apart by texture.
            atlases[k] = Texture2D::createWithImage(makeAtlas(), 1);
            atlases[k]->retain();
            SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlases[k], kPerBatch);
            scene->addChild(batch, k);
            for (int i = 0; i < kPerBatch; ++i) {
                // Cycles through the 16 cells of the atlas: i = 5 gives column 1, row 1, the cell
                // at (64, 64).
                Sprite* s = Sprite::createWithTexture(atlases[k],
                                                      Rect(float(i % 4) * 64, float(i / 4 % 4) * 64, 64, 64));
                // Spreads the sprites over x 20 to 299 and y 20 to 459, inside the design size; i
                // = 10, k = 1 lands at (110, 200).
                s->setPosition(20.0f + (i * 37) % 280, 20.0f + (i * 53 + k * 90) % 440);
                s->setRotation(float((i * 13) % 30));
                batch->addChild(s);
            }
        }
        d->runWithScene(scene);
        AutoreleasePool::shared().drain();
    }
};

// Built once, on the first call, and shared by both benchmarks; they call it before their timed
// loops.
Setup& setup() {
    static Setup s;
    return s;
}

void EngineFrame(benchmark::State& state) {
    Setup& s = setup();
    Director* d = Director::shared();
    for (auto _ : state) {
        d->drawScene();
        // SDL queues its draw calls; without the flush the queued work could fall outside this
        // frame's time.
        SDL_RenderFlush(s.backend->renderer());
    }
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

void SdlFloor(benchmark::State& state) {
    Setup& s = setup();
    // The same quads the engine produced, already in pixels: only SDL's own work remains.
    DrawList list;
    s.scene->visit(list, AffineTransform::identity());
    Viewport vp = Director::shared()->viewport();
    std::vector<SDL_Vertex> verts[kBatches];
    std::vector<int> indices[kBatches];
    SDL_Texture* textures[kBatches];
    int k = -1;
    Texture2D* last = nullptr;
    for (const DrawCommand& c : list.commands()) {
        // A change of texture starts the next batch, so k steps from -1 to 0 at the first command.
        // The arrays hold kBatches such runs, which needs the commands of a texture to stay
        // together.
        if (c.texture != last) {
            ++k;
            last = c.texture;
            textures[k] = SDL_CreateTexture(s.backend->renderer(), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, 256, 256);
            SDL_UpdateTexture(textures[k], nullptr, c.texture->image()->rgba.data(), 256 * 4);
            SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
        }
        int base = int(verts[k].size());
        for (const Vertex& v : c.v) {
            Vec2 p = vp.toPixels(v.position);
            verts[k].push_back(
                SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        }
        // Two triangles share the edge 1-2 of the quad; for the second quad base is 4, giving 4,
        // 5, 6 and 5, 7, 6.
        for (int i : {0, 1, 2, 1, 3, 2})
            indices[k].push_back(base + i);
    }
    SDL_Renderer* r = s.backend->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // k is the index of the last batch, not their number, hence the <=.
        for (int b = 0; b <= k; ++b)
            SDL_RenderGeometry(r, textures[b], verts[b].data(), int(verts[b].size()), indices[b].data(),
                               int(indices[b].size()));
        SDL_RenderFlush(r);
    }
    // Only the textures made here are freed; the renderer belongs to the shared setup.
    for (int b = 0; b <= k; ++b)
        SDL_DestroyTexture(textures[b]);
}
BENCHMARK(SdlFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN_WITH_BASELINE("SdlFloor")
