// The ad mediation: rotation settings fetched from the content server, the banner rotation and the
// pop-up ad rates. The download and the rotation come with the advertising work; until then no
// settings are ever fetched, so it rotates nothing and offers no pop-up ad.
#pragma once

#include "engine/base/Ref.h"

class AdMediationManager : public engine::Ref {
public:
    static AdMediationManager* sharedAdMediationManager();
    void Init() {}
    void tick(float /*dt*/) {}
    void ResetRollover() {}
    bool IsEnablePopupAdRandom() const { return false; }
    void RotateAd() {}
    void RotateAdRandom(bool /*select*/) {}
    int GetRandomPopupAdType() const { return -1; }
};
