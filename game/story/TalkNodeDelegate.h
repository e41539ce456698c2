// What a talk scene tells its owner: the backdrop now covers the room, so the room behind it can
// change for the new month unseen.
#pragma once

class TalkNodeDelegate {
public:
    virtual ~TalkNodeDelegate() = default;
    virtual void TalkNodeDelegateFinishFadeOut() = 0;
};
