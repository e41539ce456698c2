// Frames of the room in free play (month 9: 30 items on the floor, five visitors walking), with and
// without drawing, against a frame of an empty scene. The hd pictures on a 640 x 960 frame, as a
// phone of that size draws them; drawing goes through the software renderer of headless runs.
#include "BaselineReporter.h"
#include "BenchRoom.h"

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"

#include <filesystem>

namespace {

void Boot() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    bench::BootHeadlessGame(2, std::filesystem::temp_directory_path() / "pennow-room-bench");
}

engine::Scene* RoomScene() {
    static engine::Scene* scene = nullptr;
    if (scene) return scene;
    Boot();
    scene = bench::RunFullRoom();
    return scene;
}

// Runs first, before the room exists.
void EmptyFrame(benchmark::State& state) {
    Boot();
    engine::Director::shared()->runWithScene(engine::Scene::create());
    for (auto _ : state)
        engine::Director::shared()->mainLoop(1.0f / 60);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

void RoomFrame(benchmark::State& state) {
    RoomScene();
    for (auto _ : state)
        engine::Director::shared()->mainLoop(1.0f / 60);
}
BENCHMARK(RoomFrame)->Unit(benchmark::kMicrosecond);

void RoomFrameDrawn(benchmark::State& state) {
    RoomScene();
    engine::Director* d = engine::Director::shared();
    for (auto _ : state) {
        d->mainLoop(1.0f / 60);
        d->drawScene();
        d->getRenderBackend()->present();
    }
}
BENCHMARK(RoomFrameDrawn)->Unit(benchmark::kMicrosecond);

// The room's own tick in March's free play: 30 items, all eight visitors, the room's bubble coming
// and going. Runs last: it replaces the room above.
void RoomTick(benchmark::State& state) {
    Boot();
    CSettings* s = CSettings::sharedSettings();
    s->m_month = 3;
    s->m_money = 0;
    s->m_timePause = int32_t(GameClock::Now() - 3600);
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->replaceScene(scene);
    for (int i = 0; i < 60 * 40; ++i) // past the first bubble
        engine::Director::shared()->mainLoop(1.0f / 60);
    GameMainLayer* room = GameMainLayer::Current();
    for (auto _ : state)
        room->tick(1.0f / 60);
    state.counters["items"] = double(room->GetItems().size());
    state.counters["visitors"] = double(room->GetVisitors().size());
}
BENCHMARK(RoomTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN_WITH_BASELINE("EmptyFrame")
