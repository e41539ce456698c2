// The download of the maker's app lists and icons. The download itself comes with the
// cross-promotion work; until then there is nothing to download and nothing happens.
#pragma once

#include "engine/base/Ref.h"

class CAppInfoDownloadManager : public engine::Ref {
public:
    static CAppInfoDownloadManager* sharedAppInfoDownloadManager();
    void Init() {}
    void tick(float /*dt*/) {}
};
