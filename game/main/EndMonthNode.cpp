#include "game/main/EndMonthNode.h"

namespace {

// Positions are (x, y from the top).
constexpr engine::Rect kEndWordRect(0, 550, 80, 32);
constexpr engine::Point kCentre(160, 160);
// Half the gap between the name and the end word: the names of months 10 to 12 are wider.
constexpr float kShortNameOffset = 31;
constexpr float kLongNameOffset = 35;
constexpr int kFirstLongName = 9;

} // namespace

void EndMonthNode::AddTitle() {
    const float offset = GetMonth() < kFirstLongName ? kShortNameOffset : kLongNameOffset;
    AddGrowing(GetMonthTitleRect(), engine::Point(kCentre.x - offset, kCentre.y), kTagTitle);
    AddGrowing(kEndWordRect, engine::Point(kCentre.x + offset, kCentre.y), kTagEndWord);
}

int EndMonthNode::GetLastTag() const {
    return kTagEndWord;
}
