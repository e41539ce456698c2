// The page's options, read from its address's query (`?seed=7&fixed=1&lang=ja`). The address is
// anyone's to type: a bad value is reported (one line each) and the default is kept; an unknown
// name (a link's utm_source, fbclid) is left alone without a word; nothing in it can stop the game
// from starting. The options made for testing play on a save store of their own (Debug()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WebOptions {
    enum class Language { Japanese, English };

    std::optional<long> seed;         // seed=N: the random seed instead of the time
    bool fixed = false;               // fixed=1: fixed steps of 1/60 s and the simulated clock
    bool fast = false;                // fast=1 (with fixed): many steps per display frame
    std::optional<int64_t> clock;     // clock=EPOCH: the simulated clock's start
    std::string script;               // script=NAME: scripted input from the server's scripts/NAME
    bool autoplay = false;            // autoplay=1: the built-in player plays
    std::optional<Language> language; // lang=en|ja; none: the browser's language
    int width = 0, height = 0;        // size=WxH: the canvas's pixels (kMaxSide a side); 0: the page's size
    std::optional<uint64_t> hold;     // hold=F (with fixed): stop before frame F until told to go on
    bool offline = false;             // offline=1: the host reports no network

    std::vector<std::string> problems; // one line each, without a line break

    // A side of size=WxH at most: more than any phone's or desktop's screen shows.
    static constexpr int kMaxSide = 4096;

    // Fixed steps, a set clock, a script, the built-in player or a set canvas size: runs that
    // must never touch the player's own save.
    bool Debug() const { return fixed || fast || autoplay || clock || !script.empty() || width > 0 || hold; }

    static WebOptions FromQuery(const std::string& query);
    // %XX and '+' decoded; a broken escape stays as it is.
    static std::string Decode(const std::string& text);
    // A script's name: letters, digits, '.', '-' and '_' only, not starting with '.'.
    static bool IsScriptName(const std::string& name);
};
