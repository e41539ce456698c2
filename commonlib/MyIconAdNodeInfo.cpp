/*
 * Ties an icon's sprite to its store id and URL; the sprite is not retained, so the row must
 * outlast its use here.
 */
#include "commonlib/MyIconAdNodeInfo.h"

MyIconAdNodeInfo* MyIconAdNodeInfo::create(engine::Sprite* sprite, const std::string& storeId,
                                           const std::string& url) {
    return engine::createAutoreleased<MyIconAdNodeInfo>(sprite, storeId, url);
}

bool MyIconAdNodeInfo::init(engine::Sprite* sprite, const std::string& storeId, const std::string& url) {
    m_sprite = sprite;
    m_storeId = storeId;
    m_url = url;
    return true;
}
