#include "game/main/SavedGameState.h"

#include "game/main/GameMainLayer.h"

#include <algorithm>

namespace {

using L = GameMainLayer;
using R = SavedGameState::Rule;

// clang-format off
constexpr SavedGameState::Row kTable[] = {
    {L::kStateNone, R::kResumed},
    {L::kStateWaitFadeIn, R::kResumed},
    {L::kStateInitOpening, R::kOpening},
    {L::kStateOpening, R::kOpening},
    {L::kStateGame, R::kFreePlay},
    {L::kStateInitTalk, R::kMonthStart},
    {L::kStateTalk, R::kMonthStart},
    {L::kStateInitBeginMonth, R::kMonthStart},
    {L::kStateBeginMonth, R::kMonthStart},
    {L::kStateInitRemittance, R::kMonthStart},
    {L::kStateRemittance, R::kRemittance},
    {L::kStateInitTutorial, R::kFreePlay},
    {L::kStateTutorial, R::kFreePlay},
    {L::kStateInitEndMonth, R::kMonthEnd},
    {L::kStateEndMonth, R::kMonthEnd},
    {L::kStateInitMenu, R::kFreePlay},
    {L::kStateMenu, R::kFreePlay},
    {L::kStateInitAlbum, R::kFreePlay},
    {L::kStateAlbum, R::kFreePlay},
    {L::kStateInitShare, R::kFreePlay},
    {L::kStateInitEnding, R::kEnding},
    {L::kStateEnding, R::kEnding},
};
// clang-format on

} // namespace

std::span<const SavedGameState::Row> SavedGameState::Table() {
    return kTable;
}

SavedGameState::Rule SavedGameState::RuleOf(int state) {
    const Row* row =
        std::find_if(std::begin(kTable), std::end(kTable), [&](const Row& r) { return r.state == state; });
    return row != std::end(kTable) ? row->rule : Rule::kFreePlay;
}

int SavedGameState::Of(const Place& place) {
    switch (RuleOf(place.state)) {
    case Rule::kResumed:
        if (place.isOpening || place.month < 1) return kNewPlayThrough;
        // Only the states a start knows; anything else resumes as free play.
        if (place.resumedFrom >= kMonthStart && place.resumedFrom <= kLastPage) return place.resumedFrom;
        return kFreePlay;
    case Rule::kOpening:
        return kNewPlayThrough;
    case Rule::kMonthStart:
        return place.isOpening ? kNewPlayThrough : kMonthStart;
    case Rule::kRemittance:
        if (place.isOpening) return kNewPlayThrough;
        return place.moneyPaid ? kFreePlay : kMonthStart;
    case Rule::kEnding:
        return place.lastPage ? kLastPage : kEnding;
    case Rule::kMonthEnd:
    case Rule::kFreePlay:
        return kFreePlay;
    }
    return kFreePlay;
}
