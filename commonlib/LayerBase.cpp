/*
 * Gives scene layers a registry of live instances and a capture of one touch at a time.
 * Construction files the layer under a new number and destruction removes it, so looking up a
 * layer that is gone yields null instead of a dangling pointer. GetTouch takes the capture, and
 * the ended and cancelled handlers release it.
 */
#include "commonlib/LayerBase.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/MyAPI.h"

#include <algorithm>
#include <map>

namespace {
std::map<int, LayerBase*>& registry() {
    static std::map<int, LayerBase*> layers;
    return layers;
}
int s_nextHandle = 0;
} // namespace

LayerBase::LayerBase() {
    m_appInfoDownloadManager = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    m_adMediationManager = AdMediationManager::sharedAdMediationManager();
    // Counting up before use makes the first handle 1, and the number of a destroyed layer is not
    // handed out again.
    m_handle = ++s_nextHandle;
    registry()[m_handle] = this;
}

LayerBase::~LayerBase() {
    registry().erase(m_handle);
}

LayerBase* LayerBase::FindByHandle(int handle) {
    auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second;
}

bool LayerBase::init() {
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 0))) return false;
    setKeypadEnabled(true);
    return true;
}

void LayerBase::touchesBegan(engine::TouchSet*, engine::Event*) {}
void LayerBase::touchesMoved(engine::TouchSet*, engine::Event*) {}

void LayerBase::touchesEnded(engine::TouchSet* touches, engine::Event*) {
    if (!touches) {
        m_touch = nullptr;
        return;
    }
    if (std::find(touches->begin(), touches->end(), m_touch) != touches->end()) m_touch = nullptr;
}

bool LayerBase::IsCapturedIn(const engine::TouchSet* touches) const {
    // A null set answers true even when nothing is captured, so subclasses still drop their own
    // presses.
    if (!touches) return true;
    return m_touch && std::find(touches->begin(), touches->end(), m_touch) != touches->end();
}

void LayerBase::touchesCancelled(engine::TouchSet* touches, engine::Event*) {
    if (IsCapturedIn(touches)) m_touch = nullptr;
}

void LayerBase::TouchCancel() {
    // The call is virtual, so a subclass's override runs first and can release its buttons.
    touchesCancelled(nullptr, nullptr);
}
void LayerBase::SendTweetEnd(int) {}
void LayerBase::EnterBackground() {}
void LayerBase::EnterForeground() {}
void LayerBase::keyBackClicked() {
    MyAPI::ShowQuitMessageBox();
}
void LayerBase::keyMenuClicked() {}

void LayerBase::tick(float dt) {
    AdMediationManager::sharedAdMediationManager()->tick(dt);
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->tick(dt);
}

engine::Touch* LayerBase::GetTouch(engine::TouchSet* touches, bool allowNew) {
    if (!touches) return nullptr;
    for (engine::Touch* t : *touches) {
        // While one touch is captured, other fingers are skipped even with allowNew set.
        if ((allowNew && !m_touch) || t == m_touch) {
            m_touch = t;
            return t;
        }
    }
    return nullptr;
}
