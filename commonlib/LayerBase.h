// The base of every scene layer: the lifecycle answers, the back key offering to quit, the
// one-touch capture all touch handling is built on, and the per-frame drive of the two shared
// background services.
//
// A cancelled touch (the system took it: a call, a gesture) releases every press without firing
// anything: touches cancelled and TouchCancel never reach the touches-ended handler. A subclass
// with presses of its own (buttons, rows, pop-ups) overrides touchesCancelled, drops them without
// firing when IsCapturedIn(touches), then calls LayerBase's, which releases the capture.
#pragma once

#include "engine/nodes/LayerColor.h"

class AdMediationManager;
class CAppInfoDownloadManager;

class LayerBase : public engine::LayerColor {
public:
    LayerBase();
    ~LayerBase() override;

    bool init() override;

    void touchesBegan(engine::TouchSet* touches, engine::Event* event) override;
    void touchesMoved(engine::TouchSet* touches, engine::Event* event) override;
    // Releases the captured touch when it is in the set; a null set releases it unconditionally.
    void touchesEnded(engine::TouchSet* touches, engine::Event* event) override;
    // Releases the captured touch when it is in the set (a null set: whatever is captured).
    void touchesCancelled(engine::TouchSet* touches, engine::Event* event) override;
    // A cancel of every touch: touches cancelled with a null set.
    virtual void TouchCancel();
    virtual void SendTweetEnd(int result);
    virtual void EnterBackground();
    virtual void EnterForeground();
    void keyBackClicked() override;
    void keyMenuClicked() override;
    virtual void tick(float dt);

    // The first touch of the set when allowNew and nothing is captured, else the captured touch
    // if it is in the set; none otherwise.
    engine::Touch* GetTouch(engine::TouchSet* touches, bool allowNew);
    void ClearTouchCache() { m_touch = nullptr; }
    engine::Touch* GetCapturedTouch() const { return m_touch; }
    // Whether a cancel of this set concerns this layer's presses: the captured touch is in it, or
    // the set is null (everything is cancelled).
    bool IsCapturedIn(const engine::TouchSet* touches) const;

    // The host's share call-back names a layer by this number, never by its address.
    int GetHandle() const { return m_handle; }
    static LayerBase* FindByHandle(int handle);

protected:
    CAppInfoDownloadManager* m_appInfoDownloadManager = nullptr;
    AdMediationManager* m_adMediationManager = nullptr;

private:
    engine::Touch* m_touch = nullptr;
    int m_handle = 0;
};
