// The room in free play (month 9: 30 items, five visitors; hd pictures on a 640 x 960 frame) drawn
// by the GL ES 2 backend against the software renderer of headless runs, both in the same run.
// GL draws on an off-screen EGL context (llvmpipe on a machine without a GPU); each GL frame
// ends with glFinish, so the time is the drawing's and not only the queueing's.
#include "BaselineReporter.h"
#include "BenchRoom.h"

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"
#include "tests/support/EglContext.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <filesystem>

namespace {

engine::DrawList& RoomList() {
    static engine::DrawList* list = nullptr;
    if (list) return *list;
    bench::BootHeadlessGame(2, std::filesystem::temp_directory_path() / "pennow-gles2-bench");
    bench::RunFullRoom();
    engine::Director* d = engine::Director::shared();
    list = new engine::DrawList();
    d->getRunningScene()->visit(*list, engine::AffineTransform::identity());
    return *list;
}

const engine::Viewport kViewport = engine::Viewport::showAll(640, 960, engine::Size(320, 480));

void RoomFrameSoftware(benchmark::State& state) {
    engine::DrawList& list = RoomList();
    engine::RenderBackend* backend = engine::Director::shared()->getRenderBackend();
    for (auto _ : state) {
        backend->render(list, kViewport, engine::Color4B(0, 0, 0, 255));
        backend->present();
    }
    state.counters["quads"] = double(list.size());
}
BENCHMARK(RoomFrameSoftware)->Unit(benchmark::kMicrosecond);

void RoomFrameGles2(benchmark::State& state) {
    engine::DrawList& list = RoomList();
    static EglContext context(640, 960);
    if (!context.ok()) {
        state.SkipWithError(("no EGL context: " + context.error()).c_str());
        return;
    }
    auto backend = engine::Gles2RenderBackend::create(640, 960);
    if (!backend) {
        state.SkipWithError("the GL ES 2 backend cannot start");
        return;
    }
    backend->setPresentHook([] { glFinish(); });
    for (auto _ : state) {
        backend->render(list, kViewport, engine::Color4B(0, 0, 0, 255));
        backend->present();
    }
    state.counters["draws"] = double(backend->lastDrawCalls());
}
BENCHMARK(RoomFrameGles2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN_WITH_BASELINE("RoomFrameSoftware")
