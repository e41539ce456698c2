// Moves, scales, fades, jumps, delays and the composites (sequence, spawn, repeat forever).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta) {
        return createAutoreleased<MoveBy>(duration, delta);
    }
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position) {
        return createAutoreleased<MoveTo>(duration, position);
    }
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) {
        return createAutoreleased<ScaleTo>(duration, scale, scale);
    }
    static ScaleTo* create(float duration, float sx, float sy) {
        return createAutoreleased<ScaleTo>(duration, sx, sy);
    }
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Needs a target implementing RGBAProtocol; others are left alone.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity) {
        return createAutoreleased<FadeTo>(duration, opacity);
    }
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_to = 255, m_from = 255;
};

// Jumps `jumps` times with the given height while moving to the end position; the path is a
// parabola per jump, so the node lands exactly on the end position at t = 1.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps) {
        return createAutoreleased<JumpTo>(duration, position, height, jumps);
    }
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end, m_start, m_delta;
    float m_height = 0;
    int m_jumps = 1;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return createAutoreleased<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
};

// Runs its actions one after the other. Every action is finished (updated to 1) before the next
// starts, even when one frame spans several of them.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createAutoreleased<Sequence>(std::vector<FiniteTimeAction*>(actions));
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_starts;
    std::vector<uint8_t> m_started, m_finished;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createAutoreleased<Spawn>(std::vector<FiniteTimeAction*>(actions));
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<uint8_t> m_finished;
};

// Restarts its action whenever it ends, carrying the time left over into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    RefPtr<ActionInterval> m_inner;
};

} // namespace engine
