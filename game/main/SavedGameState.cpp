/*
 * Works out the saved value in two stages: the table turns the room's state into a rule, and Of
 * applies that rule to the other fields of Place. It keeps no data between calls, so the result
 * depends on the arguments alone.
 */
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
    // The span views a static table, so it stays valid for the whole run.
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
        // Tested before resumedFrom, so month 0 gives a new play-through even if resumedFrom holds
        // a valid state.
        if (place.isOpening || place.month < 1) return CSettings::kGameStateNewPlayThrough;
        // Only the states a start knows; anything else resumes as free play.
        if (place.resumedFrom >= CSettings::kGameStateMonthStart && place.resumedFrom <= CSettings::kGameStateLastPage)
            return place.resumedFrom;
        return CSettings::kGameStateFreePlay;
    case Rule::kOpening:
        return CSettings::kGameStateNewPlayThrough;
    case Rule::kMonthStart:
        return place.isOpening ? CSettings::kGameStateNewPlayThrough : CSettings::kGameStateMonthStart;
    case Rule::kRemittance:
        if (place.isOpening) return CSettings::kGameStateNewPlayThrough;
        // Before payment the save goes back to the month's start, so the money is still to come;
        // after it, free play keeps the letter from paying twice.
        return place.moneyPaid ? CSettings::kGameStateFreePlay : CSettings::kGameStateMonthStart;
    case Rule::kEnding:
        return place.lastPage ? CSettings::kGameStateLastPage : CSettings::kGameStateEnding;
    // Saves the same value as free play; the difference is in ClosesBonus, which is true for
    // kMonthEnd alone.
    case Rule::kMonthEnd:
    case Rule::kFreePlay:
        return CSettings::kGameStateFreePlay;
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn about a new rule left unhandled.
    return CSettings::kGameStateFreePlay;
}
