// A speech line: the text's key and how its bubble is drawn and placed.
#pragma once

#include "engine/base/Geometry.h"
#include "game/story/TalkEventInfoBase.h"

#include <string>

class TalkEventInfoSerif : public TalkEventInfoBase {
public:
    // position: (x, y from the top); a size of width -1 fits the bubble to its text.
    static TalkEventInfoSerif* create(const std::string& key, const engine::Size& size,
                                      const engine::Point& position, const engine::Point& ledgePos,
                                      float showTime, float ledgeScale);
    bool init(const std::string& key, const engine::Size& size, const engine::Point& position,
              const engine::Point& ledgePos, float showTime, float ledgeScale);

    std::string m_key;
    engine::Size m_size;
    engine::Point m_position;
    engine::Point m_ledgePos;
    // Seconds before the wait button appears.
    float m_showTime = 0;
    float m_ledgeScale = 0;
};
