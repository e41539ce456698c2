#include "host/web/WebPageApi.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "game/CSettings.h"
#include "game/common/MainButtonNode.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "host/web/WebHost.h"
#include "host/web/WebProgram.h"

#include <emscripten.h>

namespace {

engine::WebPlatform* Platform() {
    WebProgram* program = WebProgram::Current();
    return program ? program->Platform() : nullptr;
}

engine::Image& ShotSlot() {
    static engine::Image image;
    return image;
}

} // namespace

const engine::Image& WebPageApi::LastScreenshot() {
    return ShotSlot();
}

const engine::Image& WebPageApi::Screenshot() {
    engine::Image& image = ShotSlot();
    image = engine::Image();
    engine::Director* director = engine::Director::shared();
    if (!Platform() || !director->getRenderBackend()) return image;
    director->drawScene();
    if (!director->getRenderBackend()->readFrame(image)) image = engine::Image();
    return image;
}

extern "C" {

// -1 before the game started.
EMSCRIPTEN_KEEPALIVE double pennow_frame() {
    engine::WebPlatform* p = Platform();
    return p ? double(p->frameIndex()) : -1;
}

// Fixed steps only: hold before frame `frame`; a negative frame runs on.
EMSCRIPTEN_KEEPALIVE void pennow_hold(double frame) {
    if (WebProgram* program = WebProgram::Current())
        program->SetHold(frame < 0 ? std::nullopt : std::optional<uint64_t>(uint64_t(frame)));
}

EMSCRIPTEN_KEEPALIVE void pennow_autoplay(int on) {
    if (WebProgram* program = WebProgram::Current()) program->SetAutoplay(on != 0);
}

// RGBA rows top to bottom; the size comes from the two calls after it.
EMSCRIPTEN_KEEPALIVE const uint8_t* pennow_screenshot() {
    const engine::Image& image = WebPageApi::Screenshot();
    return image.empty() ? nullptr : image.rgba.data();
}
EMSCRIPTEN_KEEPALIVE int pennow_screenshot_width() {
    return WebPageApi::LastScreenshot().width;
}
EMSCRIPTEN_KEEPALIVE int pennow_screenshot_height() {
    return WebPageApi::LastScreenshot().height;
}

// The idle items on the room's floor as client (CSS pixel) points, x then y, at most `max`.
EMSCRIPTEN_KEEPALIVE int pennow_idle_items(double* out, int max) {
    GameMainLayer* room = GameMainLayer::Current();
    engine::WebPlatform* p = Platform();
    if (!room || !room->isRunning() || !p) return 0;
    int n = 0;
    for (const auto& item : room->GetItems()) {
        if (n >= max) break;
        if (!item->IsStateIdle()) continue;
        const engine::Point at = item->GetPosition();
        if (p->designToClient(at.x, at.y, out[2 * n], out[2 * n + 1])) ++n;
    }
    return n;
}

// The room's menu button (0) or album button (1) as a client point; false outside the room.
EMSCRIPTEN_KEEPALIVE int pennow_room_button(int which, double* out) {
    GameMainLayer* room = GameMainLayer::Current();
    engine::WebPlatform* p = Platform();
    if (!room || !room->isRunning() || !p || !room->GetMainButton()) return 0;
    engine::Sprite* button = room->GetMainButton()->GetButton(which == 0 ? MainButtonNode::kButtonMenu
                                                                         : MainButtonNode::kButtonAlbum);
    if (!button || !button->getParent()) return 0;
    const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    return p->designToClient(at.x, at.y, out[0], out[1]) ? 1 : 0;
}

// Whether the room shows its menu; and whether it is in free play (nothing opening or open).
EMSCRIPTEN_KEEPALIVE int pennow_menu_open() {
    GameMainLayer* room = GameMainLayer::Current();
    return room && room->isRunning() && room->GetState() == GameMainLayer::kStateMenu ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int pennow_free_play() {
    GameMainLayer* room = GameMainLayer::Current();
    return room && room->isRunning() && room->GetState() == GameMainLayer::kStateGame ? 1 : 0;
}

// A design point (origin bottom left) as a client point; false when the canvas has no size.
EMSCRIPTEN_KEEPALIVE int pennow_design_to_client(double x, double y, double* out) {
    engine::WebPlatform* p = Platform();
    return p && p->designToClient(float(x), float(y), out[0], out[1]) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pennow_money() {
    return CSettings::sharedSettings()->m_money;
}
EMSCRIPTEN_KEEPALIVE int pennow_point() {
    return CSettings::sharedSettings()->m_point;
}

// Saves copied to the browser's storage so far (and failed copies).
EMSCRIPTEN_KEEPALIVE int pennow_store_copies() {
    return engine::WebStorage::completedCopies();
}
EMSCRIPTEN_KEEPALIVE int pennow_store_failures() {
    return engine::WebStorage::failedCopies();
}

// How often the game asked whether to quit (the back key's answer in every layer).
EMSCRIPTEN_KEEPALIVE int pennow_quit_questions() {
    WebProgram* program = WebProgram::Current();
    if (!program || !program->Host()) return 0;
    return int(program->Host()->RecordedCount("ShowQuitMessageBox"));
}

// Whether a saved game was there when the page started.
EMSCRIPTEN_KEEPALIVE int pennow_store_existed() {
    WebProgram* program = WebProgram::Current();
    return program && program->StoreExistedAtStart() ? 1 : 0;
}

} // extern "C"
