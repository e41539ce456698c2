// What a save writes as the game state in each state of the room, from what each saved state
// brings back at the next start: 0 free play, 1 the month's talk (its money not yet paid), 2 the
// ending from its first step, 3 the ending's last page, 4 a new play-through from the opening.
#include "game/main/SavedGameState.h"
#include "game/main/GameMainLayer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using L = GameMainLayer;

// Every state of the room, Init states included.
constexpr int kAllStates[] = {
    L::kStateNone,       L::kStateWaitFadeIn,     L::kStateInitOpening, L::kStateOpening,
    L::kStateGame,       L::kStateInitTalk,       L::kStateTalk,        L::kStateInitBeginMonth,
    L::kStateBeginMonth, L::kStateInitRemittance, L::kStateRemittance,  L::kStateInitTutorial,
    L::kStateTutorial,   L::kStateInitEndMonth,   L::kStateEndMonth,    L::kStateInitMenu,
    L::kStateMenu,       L::kStateInitAlbum,      L::kStateAlbum,       L::kStateInitShare,
    L::kStateInitEnding, L::kStateEnding,
};

// Checks the table against kAllStates in both directions: each listed state has exactly one row,
// and no row stands for a state outside the list. kAllStates is kept by hand, so a new room state
// has to be added there as well as to the table.
TEST(SavedGameStateTable, HasOneRowForEveryRoomState) {
    // A multiset keeps duplicates, so two rows for the same state give a count of 2 and fail
    // below; a plain set would merge them and hide the mistake.
    std::multiset<int> rows;
    for (const SavedGameState::Row& row : SavedGameState::Table())
        rows.insert(row.state);
    for (int state : kAllStates)
        EXPECT_EQ(rows.count(state), 1u) << "state " << state;
    // The loop can't see a row whose state is not in the list. With 22 states listed, a 23rd row
    // of that kind passes every count above and fails only here.
    EXPECT_EQ(rows.size(), std::size(kAllStates));
}

// One expected answer of SavedGameState::Of. The name becomes the end of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct PlaceCase {
    const char* name;
    // Filled by position, so month and resumed from, both integers, can be swapped without a
    // compile error, and so can the two flags at the end.
    SavedGameState::Place place;
    int saved;
};

class SavedGameStateOf : public ::testing::TestWithParam<PlaceCase> {};

// Asks Of directly, with no room built. Cases that differ in one field show what decides: the
// letter in month 9 saves 1 while unpaid and 0 once paid, yet a paid letter still saves 4 while
// the opening flag is set. The state resumed from counts before the fade, where 1 gives 1 and an
// unknown 9 gives 0, but free play resumed from 1 saves 0.
TEST_P(SavedGameStateOf, ResumesWhereTheRoomWas) {
    EXPECT_EQ(SavedGameState::Of(GetParam().place), GetParam().saved);
}

// Place: state, opening, month, resumed from, money paid, last page.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedGameStateOf,
    ::testing::Values(
        PlaceCase{"FirstStartBeforeTheFade", {L::kStateWaitFadeIn, false, 0, 0, false, false}, 4},
        PlaceCase{"ResumedFreePlayBeforeTheFade", {L::kStateWaitFadeIn, false, 8, 0, false, false}, 0},
        PlaceCase{"ResumedTalkBeforeTheFade", {L::kStateWaitFadeIn, false, 8, 1, false, false}, 1},
        PlaceCase{"ResumedEndingBeforeTheFade", {L::kStateWaitFadeIn, false, 3, 2, false, false}, 2},
        PlaceCase{"ResumedLastPageBeforeTheFade", {L::kStateWaitFadeIn, false, 3, 3, false, false}, 3},
        PlaceCase{"UnknownSavedStateBeforeTheFade", {L::kStateWaitFadeIn, false, 8, 9, false, false}, 0},
        PlaceCase{"AfterTheEndingsReset", {L::kStateWaitFadeIn, true, 0, 3, false, false}, 4},
        PlaceCase{"OpeningsFirstFrame", {L::kStateInitOpening, false, 4, 0, false, false}, 4},
        PlaceCase{"Opening", {L::kStateOpening, true, 4, 0, false, false}, 4},
        PlaceCase{"FirstTalk", {L::kStateInitTalk, true, 4, 0, false, false}, 4},
        PlaceCase{"FirstTitle", {L::kStateBeginMonth, true, 4, 0, false, false}, 4},
        PlaceCase{"FirstLetterPaid", {L::kStateRemittance, true, 4, 0, true, false}, 4},
        PlaceCase{"FirstTutorial", {L::kStateInitTutorial, false, 4, 4, true, false}, 0},
        PlaceCase{"Tutorial", {L::kStateTutorial, false, 4, 4, true, false}, 0},
        PlaceCase{"FreePlay", {L::kStateGame, false, 8, 1, true, false}, 0},
        PlaceCase{"MonthsTalkFirstFrame", {L::kStateInitTalk, false, 9, 0, false, false}, 1},
        PlaceCase{"MonthsTalk", {L::kStateTalk, false, 9, 0, false, false}, 1},
        PlaceCase{"MonthsTitleFirstFrame", {L::kStateInitBeginMonth, false, 9, 0, false, false}, 1},
        PlaceCase{"MonthsTitle", {L::kStateBeginMonth, false, 9, 0, false, false}, 1},
        PlaceCase{"LetterFirstFrame", {L::kStateInitRemittance, false, 9, 0, false, false}, 1},
        PlaceCase{"LetterUnpaid", {L::kStateRemittance, false, 9, 0, false, false}, 1},
        PlaceCase{"LetterPaid", {L::kStateRemittance, false, 9, 1, true, false}, 0},
        PlaceCase{"MonthsEndFirstFrame", {L::kStateInitEndMonth, false, 9, 0, true, false}, 0},
        PlaceCase{"MonthsEnd", {L::kStateEndMonth, false, 9, 0, true, false}, 0},
        PlaceCase{"MenuFirstFrame", {L::kStateInitMenu, false, 9, 0, true, false}, 0},
        PlaceCase{"Menu", {L::kStateMenu, false, 9, 0, true, false}, 0},
        PlaceCase{"AlbumFirstFrame", {L::kStateInitAlbum, false, 9, 0, true, false}, 0},
        PlaceCase{"Album", {L::kStateAlbum, false, 9, 0, true, false}, 0},
        PlaceCase{"Share", {L::kStateInitShare, false, 9, 0, true, false}, 0},
        PlaceCase{"EndingFirstFrame", {L::kStateInitEnding, false, 3, 0, true, false}, 2},
        PlaceCase{"ResumedLastPageFirstFrame", {L::kStateInitEnding, false, 3, 3, true, true}, 3},
        PlaceCase{"Ending", {L::kStateEnding, false, 3, 2, true, false}, 2},
        PlaceCase{"LastPage", {L::kStateEnding, false, 3, 2, true, true}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Both the month's end and its first frame must close the bonus, since the room can be saved in
// either. All the other listed states must leave it open, so a state added to kAllStates is
// expected to leave it open unless it is named in this condition too.
TEST(SavedGameStateTable, OnlyTheMonthsEndClosesTheBonus) {
    for (int state : kAllStates)
        EXPECT_EQ(SavedGameState::ClosesBonus(state),
                  state == L::kStateInitEndMonth || state == L::kStateEndMonth)
            << "state " << state;
}

} // namespace
