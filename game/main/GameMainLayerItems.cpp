// The floor: items appearing, being collected and kept, the visitors and the room's speech bubble.
#include "game/main/GameMainLayer.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "commonlib/MyIconAdNode.h"
#include "engine/nodes/Sprite.h"
#include "game/CSettings.h"
#include "game/common/ItemInfoDefine.h"
#include "game/common/MainButtonNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/SerifNodeInGame.h"
#include "game/main/StatusBarNode.h"

#include <algorithm>

namespace {

// The character that starts visiting in each month, by month index; -1 none.
constexpr int kVisitorTable[12] = {-1, 0, 1, 2, 3, 4, 5, 6, -1, -1, 8, -1};
// The visitor that leaves from month 12 (month index 8) on.
constexpr int kLeavingVisitor = 5;
constexpr int kLeavingFromMonthIndex = 8;
// Where items land (x, y from the top, width, height).
constexpr engine::Rect kFloorAreas[3] = {{32, 144, 80, 184}, {208, 144, 80, 184}, {112, 144, 96, 48}};
// Boxes that landing items keep clear of (x, y from the top, width, height).
constexpr engine::Rect kMainCharBox{128, 208, 64, 80};
constexpr engine::Rect kTVBox{112, 320, 96, 40};
// Side of the square, centred on the landing point, that is tested against the two boxes above.
constexpr float kItemBox = 64;
constexpr engine::Vec2 kSpawnOrigin{160, 240};
// Measured from an item's centre; a tap at exactly this distance already misses.
constexpr float kPickRadius = 32;

// Numbers run from 0 to 21 here; tickSerif adds 1 when it creates the bubble.
constexpr int kSerifCount = 22;
constexpr float kSerifInterval = 30;

} // namespace

// Ticks the visitors and turns the icon ad see-through while a visitor's face lies under one of
// its icons.
void GameMainLayer::tickEventCharInfo(float dt) {
    bool faceUnderIcons = false;
    for (auto& visitor : m_eventCharInfoArray) {
        visitor->tick(dt);
        // The face: the middle of the figure's upper part (its picture has margins at the sides).
        engine::Rect box = visitor->GetSprite()->boundingBox();
        // y grows upwards, so maxY is the top of the head. A box 100 wide and 100 high gives a
        // face from 30 to 70 across, in the top 40.
        engine::Rect face(box.minX() + box.size.width * 0.3f, box.maxY() - box.size.height * 0.4f,
                          box.size.width * 0.4f, box.size.height * 0.4f);
        faceUnderIcons = faceUnderIcons || (m_iconAdNode && m_iconAdNode->OverlapsIcon(face));
    }
    // Set on each tick, also to false, so the icons turn solid again once the faces have moved
    // away.
    if (m_iconAdNode) m_iconAdNode->SetSeeThrough(faceUnderIcons);
}

// --- room upkeep ---

void GameMainLayer::UpdateEventCharInfo() {
    // Month 0 has no month index, so the visitors are dropped before MonthIndex is asked.
    if (m_settings->m_month < 1) {
        m_eventCharInfoArray.clear();
        return;
    }
    std::vector<int> wanted;
    int index = MonthIndex();
    // Walks from the first month up to the current one, so visitors add up and a resumed game gets
    // the earlier ones too: index 3 wants 0, 1 and 2.
    for (int i = 0; i <= index; ++i) {
        int c = kVisitorTable[i];
        if (c < 0) continue;
        // Raises the state only from below 1, so a higher value already reached is kept.
        if (m_settings->GetCharState(c) < 1) m_settings->SetGetCharState(c, 1);
        wanted.push_back(c);
    }
    // Visitor 5 arrives at index 6, so it is in the room for indexes 6 and 7. Its state was set
    // above and stays set after it leaves.
    if (index >= kLeavingFromMonthIndex) std::erase(wanted, kLeavingVisitor);
    std::sort(wanted.begin(), wanted.end());
    for (int c : wanted) {
        // Visitors already in the room are kept as they are; creating them again would put a
        // second copy of the figure there.
        bool present = std::any_of(m_eventCharInfoArray.begin(), m_eventCharInfoArray.end(),
                                   [&](const auto& v) { return v->GetCharNo() == c; });
        if (!present) m_eventCharInfoArray.emplace_back(EventCharInfo::create(m_batchChar, c));
    }
    if (wanted.empty()) {
        m_eventCharInfoArray.clear();
        return;
    }
    std::erase_if(m_eventCharInfoArray, [&](const auto& v) {
        return std::find(wanted.begin(), wanted.end(), v->GetCharNo()) == wanted.end();
    });
}

void GameMainLayer::UpdateItemInfoZOrder() {
    // Items and visitors are both created in m_batchChar, so they are put in one common order.
    m_floorDepth.Update(m_itemInfoArray, m_eventCharInfoArray);
}

// Alternates between waiting for kSerifInterval and playing one bubble; the wait starts only after
// the last bubble has gone.
void GameMainLayer::tickSerif(float dt) {
    if (!m_serif) {
        m_serifTime += dt;
        if (m_serifTime < kSerifInterval) return;
        m_serifTime = 0;
        // Uniform over the numbers other than the last one.
        int n = m_lastSerifNo >= 0 ? GameRandom::Choice(kSerifCount - 1) : GameRandom::Choice(kSerifCount);
        // Skips the last number by moving up those from it onwards. With last 5, the draw is 0 to
        // 20: 0 to 4 stay and 5 to 20 become 6 to 21.
        if (m_lastSerifNo >= 0 && n >= m_lastSerifNo) ++n;
        m_lastSerifNo = n;
        m_serif = SerifNodeInGame::create(n + 1);
        addChild(m_serif, 10);
    }
    m_serif->tick(dt);
    if (m_serif->IsWaitDelete()) {
        m_serif->removeFromParent();
        // The null pointer is what makes the next call start waiting again.
        m_serif = nullptr;
    }
}

// --- items ---

bool GameMainLayer::IsEnableSpawnItem() const {
    // Items being collected still count until tickItemInfo erases them.
    return m_itemInfoArray.size() < size_t(kMaxItems);
}

// Draws evenly among the priced types the player can afford; -1 means none, and tickSpawnItem then
// picks another type.
int GameMainLayer::GetRandomNonFreeItemNo() const {
    if (m_statusBar->IsStateCountUp()) return -1;
    std::vector<int> candidates;
    for (int type = 0; type < ItemInfoDefine::GetItemTypeCount(); ++type) {
        int price = ItemInfoDefine::GetPrice(type);
        // A price equal to the money is allowed, so a purchase can bring it down to 0 but not
        // below.
        if (price > 0 && price <= m_settings->m_money) candidates.push_back(type);
    }
    if (candidates.empty()) return -1;
    return candidates[size_t(GameRandom::Choice(int(candidates.size())))];
}

// Spawns at most one item per call and returns whether it did. A dt of 0 adds no time and spawns
// silently, which lets time already in m_spawnTime be worked off without sounds.
bool GameMainLayer::tickSpawnItem(float dt) {
    m_spawnTime->m_time += dt;
    if (m_spawnInterval > m_spawnTime->m_time) return false;
    // Subtracting keeps the surplus: 7.4 against an interval of 7 leaves 0.4 for the next item.
    m_spawnTime->m_time -= m_spawnInterval;
    // The next wait is a whole number from 3 to 15.
    m_spawnInterval = float(GameRandom::Choice(13) + 3);
    // The interval is already used up here, so a full floor skips this item instead of saving it
    // for later.
    if (!IsEnableSpawnItem()) return false;
    int type = -1;
    // Draws 70 to 99 pass, so three times in ten a priced item is tried first.
    if (GameRandom::Choice(100) > 69) type = GetRandomNonFreeItemNo();
    if (type < 0) type = GameRandom::Choice(8);
    SpawnItemInfo(type, dt == 0);
    return true;
}

// Picks a landing point, moves it off the character or the TV, throws the item there and charges
// its price. It checks neither room on the floor nor money; tickSpawnItem does that beforehand.
void GameMainLayer::SpawnItemInfo(int type, bool isSilent) {
    const engine::Rect& area = kFloorAreas[GameRandom::Choice(3)];
    float x = area.origin.x + float(GameRandom::Choice(int(area.size.width)));
    float y = area.origin.y + float(GameRandom::Choice(int(area.size.height)));
    engine::Rect box(x - kItemBox / 2, y - kItemBox / 2, kItemBox, kItemBox);
    // Moves the point left, right or up until the boxes just touch. From (120, 200) it goes to
    // (96, 200), (224, 200) or (120, 176), as y counts from the top here.
    if (box.intersects(kMainCharBox)) {
        int u = GameRandom::Choice(3);
        if (u == 1)
            x = kMainCharBox.minX() - kItemBox / 2;
        else if (u == 2)
            x = kMainCharBox.maxX() + kItemBox / 2;
        else
            y = kMainCharBox.minY() - kItemBox / 2;
    } else if (box.intersects(kTVBox)) {
        // Always to the right: (208, 325) becomes (240, 325).
        x = kTVBox.maxX() + kItemBox / 2;
    }
    if (!isSilent) MyAPI::PlayEffectAsync("se09", false);
    ItemInfoBase* item = ItemInfoBase::create(m_batchChar, type, FromTop(kSpawnOrigin.x, kSpawnOrigin.y),
                                              isSilent, ItemInfoDefine::IsInitStateBox(type), this);
    item->Spawn(FromTop(x, y), 0.5f);
    item->Show(true);
    m_itemInfoArray.emplace_back(item);
    int price = ItemInfoDefine::GetPrice(type);
    if (price > 0) {
        // The price is paid when the item appears, not when it is collected.
        m_settings->m_money -= price;
        m_statusBar->SetMoney(m_settings->m_money, !isSilent);
    }
}

void GameMainLayer::tickItemInfo(float dt) {
    // Runs backwards so that erasing an item shifts only those already ticked.
    for (size_t i = m_itemInfoArray.size(); i-- > 0;) {
        // This reference keeps the item alive through its tick, even if the array lets go of it
        // meanwhile.
        engine::RefPtr<ItemInfoBase> item = m_itemInfoArray[i];
        item->tick(dt);
        if (item->IsWaitDelete()) {
            // The item's tick can call back into the layer, its delegate, so its place is looked
            // up again instead of taken from i.
            auto it = std::find(m_itemInfoArray.begin(), m_itemInfoArray.end(), item);
            if (it != m_itemInfoArray.end()) m_itemInfoArray.erase(it);
        }
    }
}

// Returns the nearest idle item within kPickRadius that accepts this touch, or null; at equal
// distance the earlier one in the array wins.
ItemInfoBase* GameMainLayer::GetTapItemInfo(engine::Vec2 location, engine::Touch* touch) {
    if (!m_isEnableTapItem) return nullptr;
    ItemInfoBase* best = nullptr;
    float bestDistance = 0;
    for (auto& item : m_itemInfoArray) {
        if (!item->IsStateIdle() || !item->IsEnableTouchID(touch)) continue;
        float d = MyAPI::GetDistance(item->GetPosition(), location);
        if (d >= kPickRadius) continue;
        if (!best || d < bestDistance) {
            best = item.get();
            bestDistance = d;
        }
    }
    return best;
}

void GameMainLayer::GetItem(ItemInfoBase* item, engine::Touch* touch) {
    if (item->IsBox()) {
        int last = ItemInfoDefine::GetItemTypeCount() - 1;
        if (m_settings->GetItemState(last) <= 0) m_settings->SetGetItemState(last, 1);
    } else {
        // The points are credited only in ItemInfoDelegateEndDestroy, so tapping stops as soon as
        // this item would fill the bar: at 28 of 30, an item worth 2 turns it off.
        m_isEnableTapItem = m_settings->m_point + ItemInfoDefine::GetPoint(item->GetType()) < m_maxPoint;
    }
    item->Destroy(m_statusBar->GetPointBarRightPos(), touch);
}

// Puts the saved items back silently where they lay. It bypasses SpawnItemInfo, so their price
// isn't charged again.
void GameMainLayer::ResumeItemState() {
    for (int i = 0; i < m_settings->GetSaveItemInfoCount(); ++i) {
        const CSettings::SaveItemInfo* saved = m_settings->GetSaveItemInfo(i);
        if (!saved) break;
        m_itemInfoArray.emplace_back(ItemInfoBase::create(m_batchChar, saved->type, saved->pos, true,
                                                          ItemInfoDefine::IsInitStateBox(saved->type), this));
    }
    // Without this a second resume would add the same items twice.
    m_settings->DeleteAllSaveItemInfo();
}

bool GameMainLayer::IsAllItemStateIdle() const {
    // An empty floor counts as idle.
    return std::all_of(m_itemInfoArray.begin(), m_itemInfoArray.end(),
                       [](const auto& i) { return i->IsStateIdle(); });
}

void GameMainLayer::RemoveAllItems() {
    m_itemInfoArray.clear();
}

void GameMainLayer::ItemInfoDelegateEndDestroy(ItemInfoBase* item) {
    int type = item->GetType();
    // Points beyond the maximum are lost: 29 plus 5 of 30 gives 30.
    m_settings->m_point = std::min(m_settings->m_point + ItemInfoDefine::GetPoint(type), m_maxPoint);
    if (m_settings->GetItemState(type) <= 0) m_settings->SetGetItemState(type, 1);
    UpdateStatusBar(true);
    // Hides a bonus once the bar is at least half full, from month index 4 on, and only while none
    // is pending. At index 4 the maximum is 400, so it takes 200 points.
    if (float(m_settings->m_point) / float(m_maxPoint) >= 0.5f && MonthIndex() >= 4 &&
        m_settings->m_bonusType <= CSettings::kBonusNone) {
        // In the album or in the menu, one chance in two.
        m_settings->m_bonusType = CSettings::kBonusInAlbum + GameRandom::Choice(2);
        m_mainButton->SetBonusType(m_settings->m_bonusType);
    }
}
