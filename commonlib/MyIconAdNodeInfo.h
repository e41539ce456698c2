// One icon of the icon-ad row: its sprite (a child of the row) and the app it opens in the store.
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {
class Sprite;
}

class MyIconAdNodeInfo : public engine::Ref {
public:
    static MyIconAdNodeInfo* create(engine::Sprite* sprite, const std::string& storeId,
                                    const std::string& url);
    bool init(engine::Sprite* sprite, const std::string& storeId, const std::string& url);

    engine::Sprite* m_sprite = nullptr; // owned by the row as its child
    std::string m_storeId;
    std::string m_url;
};
