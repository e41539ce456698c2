// The month title card: the room dims, a band grows in behind the month's name, and after a pause
// everything fades out. The owner ticks it and removes it once it reports IsWaitDelete.
// EndMonthNode plays the same card with the end word beside the name.
// Depends on the engine's sprites and actions and MyAPI's sound cues.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"

class BeginMonthNode : public engine::Node {
public:
    enum State : int {
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitHide = 3,
        kStateHide = 4,
        kStateWaitDelete = 5,
    };

    // month: the month number - 1 (0 for month 1 to 11 for month 12).
    static BeginMonthNode* create(int month) { return engine::createAutoreleased<BeginMonthNode>(month); }
    bool init(int month) { return Init(month); }
    bool Init(int month);

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    int GetState() const { return m_state; }
    int GetMonth() const { return m_month; }
    const engine::SpriteBatchNode* GetBatch() const { return m_batch; }

protected:
    // The pictures that grow in on the band; the title card shows the month's name alone.
    virtual void AddTitle();
    // The batch's pictures are tagged 1 up to this one, and all of them fade out.
    virtual int GetLastTag() const;
    // A picture of the batch that grows from a flat line to its full height.
    void AddGrowing(const engine::Rect& rect, const engine::Point& position, int tag);
    engine::Rect GetMonthTitleRect() const;

    // The pictures in the batch, by tag.
    enum Tag : int { kTagCover = 1, kTagBand = 2, kTagTitle = 3 };

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitHide(float dt);
    void tickStateHide(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    int m_month = 0;
    int m_state = kStateInitShow;
    int m_step = 0;
    float m_timer = 0;
};
