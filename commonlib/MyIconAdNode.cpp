/*
 * Builds a centred row of app icons in random order and opens an app's store page when a press
 * starts and ends on the same icon. UpdateIcon creates the sprites and their m_infos entries
 * together, and the touch methods then search that list. m_pressed points into the list without
 * owning anything, while the base class keeps the captured touch and the tinted sprite, so a press
 * is dropped before the list is emptied.
 */
#include "commonlib/MyIconAdNode.h"

#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/ContentCheck.h"
#include "commonlib/DesignPoint.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "commonlib/PressTint.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace {} // namespace

MyIconAdNode* MyIconAdNode::create(engine::Vec2 centre, int maxIcons, float scale, float gap, int groupType) {
    return engine::createAutoreleased<MyIconAdNode>(centre, maxIcons, scale, gap, groupType);
}

bool MyIconAdNode::init(engine::Vec2 centre, int maxIcons, float scale, float gap, int groupType) {
    m_centre = centre;
    m_maxIcons = maxIcons;
    m_scale = scale;
    m_gap = gap;
    m_groupType = groupType;
    UpdateIcon();
    return true;
}

void MyIconAdNode::ClearIcons() {
    // The press goes first, because the tinted sprite and m_pressed are plain pointers that could
    // dangle once the children and infos are gone. The captured touch stays, but its end then
    // finds no press to fire.
    ReleasePressedSprite();
    m_pressed = nullptr;
    for (auto& info : m_infos)
        removeChild(info->m_sprite);
    m_infos.clear();
}

void MyIconAdNode::SetSeeThrough(bool on) {
    if (on == m_seeThrough) return;
    m_seeThrough = on;
    for (auto& info : m_infos)
        info->m_sprite->setOpacity(on ? kSeeThroughOpacity : 255);
}

bool MyIconAdNode::OverlapsIcon(const engine::Rect& rect) const {
    for (const auto& info : m_infos) {
        engine::Rect box = info->m_sprite->boundingBox();
        // The box is relative to this node; adding the node's position moves it into the parent's
        // coordinates, which rect must use too.
        box.origin = box.origin + getPosition();
        if (box.intersects(rect)) return true;
    }
    return false;
}

void MyIconAdNode::UpdateIcon() {
    // Clearing comes before the connection test, so an update while offline leaves the row empty.
    ClearIcons();
    if (!MyAPI::IsInternetConnection()) return;
    CAppInfoDownloadManager* apps = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    std::vector<int> candidates;
    apps->GetEnableAppInfoIndex(candidates, m_groupType);
    std::vector<int> shuffled;
    shuffled.reserve(candidates.size());
    // Draws without replacement, so each candidate is taken once; cutting to m_maxIcons afterwards
    // leaves a random selection.
    while (!candidates.empty()) {
        size_t k = size_t(GameRandom::Choice(int(candidates.size())));
        shuffled.push_back(candidates[k]);
        candidates.erase(candidates.begin() + std::ptrdiff_t(k));
    }
    const int count = std::min(m_maxIcons, int(shuffled.size()));
    const float step = m_gap + m_scale * kIconWidth;
    // Three icons at scale 1 with gap 10 have a step of 67, so a centre of 160 puts them at 93,
    // 160 and 227.
    const float x0 = m_centre.x - step * float(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        std::string path;
        apps->GetAppIconFileName(shuffled[size_t(i)], path);
        // A picture bigger than an icon is not loaded at all; one that fails keeps its place empty.
        auto size = ContentCheck::PngFileSize(path);
        if (!size || size->first > CAppInfoDownloadManager::kMaxIconSide ||
            size->second > CAppInfoDownloadManager::kMaxIconSide)
            continue;
        engine::Sprite* sprite = engine::Sprite::create(path);
        if (!sprite) continue;
        sprite->setPosition(FromTop(x0 + step * float(i), m_centre.y));
        sprite->setScale(m_scale);
        if (m_seeThrough) sprite->setOpacity(kSeeThroughOpacity);
        addChild(sprite);
        std::string url, index, storeId;
        apps->GetAppURL(shuffled[size_t(i)], url);
        apps->GetAppInfo(shuffled[size_t(i)], index, storeId);
        m_infos.emplace_back(MyIconAdNodeInfo::create(sprite, storeId, url));
    }
}

void MyIconAdNode::ToucheBegan(engine::TouchSet* touches) {
    if (!isVisible()) return;
    // The layer lets one touch through at a time; a capture without a press may be left over
    // from a touch whose end went elsewhere.
    if (!m_pressed) ClearTouchCache();
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
    for (auto& info : m_infos) {
        if (!MyAPI::IsHit(info->m_sprite, touch->getLocation())) continue;
        m_pressed = info.get();
        SetPressedSprite(info->m_sprite, kPressTint);
        return;
    }
}

void MyIconAdNode::ToucheEnded(engine::TouchSet* touches) {
    if (!touches) {
        CancelCapture(nullptr);
        return;
    }
    engine::Touch* touch = GetTouch(touches, false);
    // The touch must lift over the icon it first pressed; after sliding off, the press ends
    // without opening anything.
    if (touch && isVisible() && m_pressed && MyAPI::IsHit(m_pressed->m_sprite, touch->getLocation())) {
        MyAPI::PlayEffectAsync("se00", false);
        MyAPI::OpenAppStore(m_pressed->m_storeId, m_pressed->m_url);
    }
    if (touch) {
        ReleasePressedSprite();
        m_pressed = nullptr;
    }
    EndCapture(touches);
}

void MyIconAdNode::CancelCapture(engine::TouchSet* touches) {
    // Tested before the base call, which clears the captured touch this test depends on.
    if (IsCapturedIn(touches)) m_pressed = nullptr;
    NodeTouch::CancelCapture(touches);
}
