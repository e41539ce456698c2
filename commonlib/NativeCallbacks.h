// What the host's calls into the program do. The JNI exports and the desktop host both land here,
// so a quit confirmed in a desktop dialog takes the same path as one confirmed on a phone.
#pragma once

#include <string>

class NativeCallbacks {
public:
    static void PlayEffectAsync(const std::string& name);
    // Ends the director: the program quits.
    static void Exit();
    static bool IsBuildAmazonAppStore() { return false; }
    static void RotateAd();
    static bool IsEnableGameFeat() { return true; }
    // The share screen finished; `handle` names a layer (LayerBase::GetHandle), 0 or unknown is ignored.
    static void SendTweetEnd(int handle, int result);
};
