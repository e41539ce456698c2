// The speech bubble the main character says now and then in the room: the lines of one series of
// texts ("Serif_<series>_<line>"), one after the other, each fading in, staying a while and
// floating up as it fades out; the series ends at the first line the host has no text for.
// The owner ticks it and removes it when it reports IsWaitDelete. Depends on SerifNode and MyAPI.
#pragma once

#include "engine/nodes/Node.h"
#include "game/story/SerifNode.h"

#include <string>

class SerifNodeInGame : public engine::Node {
public:
    enum State : int {
        kStateInitShow = 1,
        kStateShow = 2,
        kStateWaitDelete = 3,
    };

    // series: 1..22, the number in the texts' keys.
    static SerifNodeInGame* create(int series) { return engine::createAutoreleased<SerifNodeInGame>(series); }
    bool init(int series);

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    int GetState() const { return m_state; }
    int GetSeries() const { return m_series; }
    int GetLineIndex() const { return m_lineIndex; }
    // The bubble on show, none between two lines.
    SerifNode* GetBubble() const { return m_bubble; }

    // The key of a line (index from 0) of a series.
    static std::string LineKey(int series, int lineIndex);

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    // The line's text, or false when the host has none.
    bool GetLineText(int lineIndex, std::string& text) const;

    SerifNode* m_bubble = nullptr;
    int m_series = 1;
    int m_lineIndex = 0;
    int m_state = kStateInitShow;
    float m_timer = 0;
};
