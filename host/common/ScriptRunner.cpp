/*
 * Replays a checked script against a running program. A cursor walks the command list once, and
 * each due command becomes a queued touch or key, a change between background and foreground, a
 * clock jump or a saved frame. A tap leaves its lift pending for a later call. Quitting is
 * remembered, so calls after it refuse at once.
 */
#include "host/common/ScriptRunner.h"

#include "commonlib/GameClock.h"
#include "engine/core/Director.h"
#include "engine/platform/Platform.h"

#include <cstdio>

ScriptRunner::ScriptRunner(InputScript script, engine::Platform& platform, engine::Application& app)
    : m_script(std::move(script)), m_platform(platform), m_app(app) {}

bool ScriptRunner::RunFrame(uint64_t frame) {
    if (m_quit) return false;
    engine::Director* director = engine::Director::shared();
    // Tested before the cursor loop, so the lift is queued ahead of this frame's own commands. A
    // tap run in frame 10 fails 10 < 10 and is lifted by the call for frame 11, at the point where
    // it went down.
    if (m_tapToLift && uint64_t(m_tapToLift->frame) < frame) {
        director->queueTouches(engine::TouchPhase::Ended, {{kTouchId, {m_tapToLift->x, m_tapToLift->y}}});
        m_tapToLift.reset();
    }
    // The cursor only moves forward, and <= still runs a command whose frame has already gone by.
    // A line behind one with a later frame waits for it.
    while (m_next < m_script.commands.size() && uint64_t(m_script.commands[m_next].frame) <= frame) {
        Run(m_script.commands[m_next++]);
        // Commands behind a quit stay unrun, even those of the same frame.
        if (m_quit) return false;
    }
    return true;
}

void ScriptRunner::Run(const InputScript::Command& c) {
    using Kind = InputScript::Kind;
    engine::Director* director = engine::Director::shared();
    const engine::Vec2 at(c.x, c.y);
    switch (c.kind) {
    case Kind::Tap:
        director->queueTouches(engine::TouchPhase::Began, {{kTouchId, at}});
        m_tapToLift = c;
        break;
    case Kind::Press:
        director->queueTouches(engine::TouchPhase::Began, {{kTouchId, at}});
        break;
    case Kind::Move:
        director->queueTouches(engine::TouchPhase::Moved, {{kTouchId, at}});
        break;
    case Kind::Release:
        director->queueTouches(engine::TouchPhase::Ended, {{kTouchId, at}});
        break;
    case Kind::Back:
        director->queueKey(engine::KeyCode::Back);
        break;
    case Kind::Background:
        m_platform.enterBackground(m_app);
        break;
    case Kind::Foreground:
        m_platform.enterForeground(m_app);
        break;
    case Kind::Sleep:
        // Time away only makes sense while away; in the foreground the frames carry the time.
        if (!m_platform.isInBackground()) {
            std::fprintf(stderr,
                         "pennow: script line %d (frame %ld): sleep only while in the background; skipped\n",
                         c.line, c.frame);
            break;
        }
        GameClock::Advance(c.seconds);
        break;
    case Kind::Screenshot:
        if (!director->saveFrame(c.file)) {
            m_screenshotFailed = true;
            std::fprintf(stderr, "pennow: script line %d (frame %ld): cannot write %s\n", c.line, c.frame,
                         c.file.c_str());
        }
        break;
    case Kind::Quit:
        m_quit = true;
        break;
    }
}
