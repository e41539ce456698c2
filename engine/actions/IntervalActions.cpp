/*
 * Interval actions read the target's state when they start and compute each update from that state
 * and the fraction t, not from the previous frame. Sequence and Spawn own their children and drive
 * them through update() rather than step(), turning their own fraction into a local one for each
 * child. RepeatForever instead steps its inner action and restarts it when done. In the
 * composites, a cleared m_target after a child's update means that the action was stopped from
 * inside.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start position, so uneven frames cause no drift; a position set by other
    // code meanwhile is overwritten.
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start that MoveBy has just read. It is worked out at each start, so a second run
    // from the end position has a zero delta.
    m_delta = m_end - m_start;
}

bool ScaleTo::init(float duration, float sx, float sy) {
    m_endX = sx;
    m_endY = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without an RGBA interface m_from keeps its old value, which does no harm because update()
    // then returns early.
    if (RGBAProtocol* rgba = target ? target->asRGBA() : nullptr) m_from = rgba->getOpacity();
}

void FadeTo::update(float t) {
    RGBAProtocol* rgba = m_target ? m_target->asRGBA() : nullptr;
    if (!rgba) return;
    float value = m_from + (float(m_to) - float(m_from)) * t;
    // The cast drops the fraction: halfway from 255 to 0 is 127.5, stored as 127.
    rgba->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    m_end = position;
    m_height = height;
    // At least one jump, so the path always has an arc to follow.
    m_jumps = std::max(jumps, 1);
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (!m_target) return;
    // Position within the current jump. With 2 jumps of height 40, t = 0.25 gives 0.5, and 40 * 4
    // * 0.5 * 0.5 = 40 is the peak; at t = 1 it wraps to 0, leaving only the end offset.
    float frac = std::fmod(t * m_jumps, 1.0f);
    float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2(m_delta.x * t, y));
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        // Each start is the sum of the durations before it: 1, 0 and 2 seconds start at 0, 1 and
        // 1, with a total of 3. Null entries add to neither list, so the indices stay matched.
        m_starts.push_back(total);
        total += a->getDuration();
    }
    m_started.assign(m_actions.size(), 0);
    m_finished.assign(m_actions.size(), 0);
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_started.begin(), m_started.end(), 0);
    std::fill(m_finished.begin(), m_finished.end(), 0);
}

void Sequence::stop() {
    // Children not yet reached were never started, and finished ones have already been stopped.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (m_started[i] && !m_finished[i]) m_actions[i]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = m_target;
    float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        // At t = 1 the time comparisons no longer hold a child back or leave it partway.
        if (now < m_starts[i] && t < 1) break;
        FiniteTimeAction* a = m_actions[i].get();
        if (!m_started[i]) {
            // Started only when its turn comes, so that a child such as MoveTo reads the target as
            // the earlier ones left it.
            a->startWithTarget(target);
            m_started[i] = 1;
        }
        float d = a->getDuration();
        float end = m_starts[i] + d;
        if (now >= end || t >= 1) {
            m_finished[i] = 1; // marked first: a call-back may stop this very sequence
            a->update(1);
            a->stop();
            if (!m_target) return; // stopped from inside
        } else {
            a->update(d > 0 ? (now - m_starts[i]) / d : 1);
            break;
        }
    }
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_finished.assign(m_actions.size(), 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_finished.begin(), m_finished.end(), 0);
    // All children start together and so read the target before any of them has changed it.
    for (auto& a : m_actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions[i].get();
        float d = a->getDuration();
        // Each child runs at its own pace: in a spawn of 4 seconds, a child of 2 seconds is at 0.5
        // when t = 0.25.
        float local = d > 0 ? std::min(now / d, 1.0f) : 1.0f;
        if (t >= 1) local = 1;
        if (local >= 1) {
            // Marked before the update, so a stop() called from inside it does not stop this child
            // as well.
            m_finished[i] = 1;
            a->update(1);
            a->stop();
            if (!m_target) return;
        } else {
            a->update(local);
        }
    }
}

bool RepeatForever::init(ActionInterval* action) {
    m_inner = action;
    // A null action fails the init, so create() returns null and the other methods can use m_inner
    // unchecked.
    return action != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    if (m_inner->isDone() && m_target) {
        // Time past the end goes to the next round, less any whole rounds: an inner action of 2
        // seconds that reached 5 leaves 3, and the new round is stepped by 1. A zero duration
        // leaves nothing, so it restarts once per step without recursing.
        float left = m_inner->getDuration() > 0 ? m_inner->getElapsed() - m_inner->getDuration() : 0;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A long frame may span more than one round; it never spins more than a few rounds.
        if (left > 0) step(std::fmod(left, std::max(m_inner->getDuration(), 1e-6f)));
    }
}

} // namespace engine
