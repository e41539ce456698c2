// The scripts of the fourteen talk events, kept as one line of tokens per event, and the reader
// that turns a line into the talk's queue:
//   S c/f   character c comes on stage (if not there yet) with face f
//   W t     pause of t seconds
//   n R     line n, spoken by the main character on the right; n L by the visitor on the left;
//   n C     narration in the middle of the stage
//   H c     character c leaves; H c+v with the visitor v beside it
//   D       the talk ends at once, leaving its backdrop and bars for the owner
#pragma once

#include <string>
#include <string_view>

class TalkNode;

class TalkScript {
public:
    // Events with a script.
    static constexpr int kFirstEvent = 1;
    static constexpr int kLastEvent = 14;

    // The line of tokens of an event; empty for an event without a script.
    static std::string_view GetScript(int eventNo);
    // "TalkEvent<event>_<line>"; the last ending talk goes on with the keys of the one before.
    static std::string MakeKey(int eventNo, int line);
    // Appends the event's records to the node's queue. False when a token could not be read
    // (it is skipped, the rest is still built).
    static bool Build(TalkNode& node, int eventNo);
};
