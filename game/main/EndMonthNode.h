// The month's end card: the month title card with the end word beside the month's name.
// The owner ticks it and removes it once it reports IsWaitDelete.
// Depends on BeginMonthNode, whose steps and timings it shares.
#pragma once

#include "game/main/BeginMonthNode.h"

class EndMonthNode : public BeginMonthNode {
public:
    // month: the month number - 1 (0 for month 1 to 11 for month 12).
    static EndMonthNode* create(int month) { return engine::createAutoreleased<EndMonthNode>(month); }

protected:
    void AddTitle() override;
    int GetLastTag() const override;

    enum EndTag : int { kTagEndWord = 4 };
};
