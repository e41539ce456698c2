/*
 * Forwards host events to MyAPI, the director or a layer.
 */
#include "commonlib/NativeCallbacks.h"

#include "commonlib/LayerBase.h"
#include "commonlib/MyAPI.h"
#include "engine/core/Director.h"

void NativeCallbacks::PlayEffectAsync(const std::string& name) {
    MyAPI::PlayEffectAsync(name, false);
}

void NativeCallbacks::Exit() {
    engine::Director::shared()->end();
}

void NativeCallbacks::RotateAd() {
    MyAPI::RotateAd();
}

void NativeCallbacks::SendTweetEnd(int handle, int result) {
    if (handle == 0) return;
    // The layer is looked up by handle when the result arrives, so one no longer found is skipped.
    if (LayerBase* layer = LayerBase::FindByHandle(handle)) layer->SendTweetEnd(result);
}
