// What a save writes as the record's game state, by where the room is: a table with one row for
// every state of the room's state machine (the one-frame Init states too), so that a trip to the
// background in any frame resumes where the player was. The saved values are CSettings::GameState.
#pragma once

#include "game/CSettings.h"

#include <span>

class SavedGameState {
public:
    // How a row finds its value.
    enum class Rule {
        kFreePlay,   // 0
        kResumed,    // WaitFadeIn: what the room resumed from, or a new play-through (month 0)
        kOpening,    // 4
        kMonthStart, // 1, or 4 while a new play-through's opening runs
        kRemittance, // as kMonthStart until the month's money is paid, then 0
        kMonthEnd,   // 0 with the month's bonus closed (the points are full: no offer again)
        kEnding,     // 3 while the last page waits or is rebuilt, else 2
    };
    struct Row {
        int state;
        Rule rule;
    };

    // Where the room is, as far as the saved state depends on it.
    struct Place {
        int state = 0;
        bool isOpening = false; // from the opening until the first month's letter has gone
        int month = 0;          // 0 before a play-through has begun
        int resumedFrom = 0;    // the saved state the room started from
        bool moneyPaid = false; // the month's letter has paid
        bool lastPage = false;  // the ending's last page waits for input or is being rebuilt
    };

    // One row per room state, in the states' order.
    static std::span<const Row> Table();
    // The row's rule for a state; a state the table does not name saves as free play.
    static Rule RuleOf(int state);
    static int Of(const Place& place);
    // A save in this state writes the month's bonus as paid: the month's end has closed it.
    static bool ClosesBonus(int state) { return RuleOf(state) == Rule::kMonthEnd; }
};
