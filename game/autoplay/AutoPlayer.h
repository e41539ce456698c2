// A built-in player for headless runs: it looks at the room as a person would and plays through
// touches only, on the real input path. It draws from its own generator, so the game's random
// draws stay the same as in a run played by hand; the same seeds replay a run exactly.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"

#include <cstdint>
#include <deque>
#include <random>

class GameMainLayer;

class AutoPlayer {
public:
    explicit AutoPlayer(uint32_t seed);

    // Called at the start of every frame: queues the touches to make on this frame.
    void Step();

    uint64_t GetTapCount() const { return m_taps; }

private:
    struct Gesture {
        engine::TouchPhase phase;
        engine::Vec2 point;
    };

    bool TapWaitButton();
    bool TapContinue(GameMainLayer* room);
    void PlayRoom(GameMainLayer* room);
    void OpenPopup(GameMainLayer* room, int button);
    void PlayPopup(GameMainLayer* room);
    void PlayMenu(GameMainLayer* room);
    void PlayAlbum(GameMainLayer* room);
    void DragList(float dy);
    void Tap(engine::Vec2 point);
    void Swipe(GameMainLayer* room);
    engine::Vec2 ButtonPoint(GameMainLayer* room, int button) const;
    // 0 to n-1. Written out (Lemire's method, the draw GCC's uniform_int_distribution makes from a
    // 32-bit generator) so that every standard library rolls alike: the web build's differs.
    int Roll(int n) {
        const uint32_t range = uint32_t(n);
        uint64_t product = uint64_t(uint32_t(m_rng())) * range;
        uint32_t low = uint32_t(product);
        if (low < range) {
            const uint32_t threshold = uint32_t(-range) % range;
            while (low < threshold) {
                product = uint64_t(uint32_t(m_rng())) * range;
                low = uint32_t(product);
            }
        }
        return int(product >> 32);
    }

    std::mt19937 m_rng;
    std::deque<Gesture> m_gesture; // one step a frame
    int m_cooldown = 0;
    int m_albumLooks = 0; // what is left to do in the open album before closing it
    bool m_readLastPage = false;
    uint64_t m_taps = 0;
};
