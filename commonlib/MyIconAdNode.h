// The row of icons of the maker's other apps, drawn by the game where the host draws no icon ads:
// the apps whose icon is downloaded and that are not installed, shuffled, centred on a point; a
// tap opens the app's store page.
#pragma once

#include "commonlib/MyIconAdNodeInfo.h"
#include "commonlib/NodeTouch.h"

#include <vector>

class MyIconAdNode : public NodeTouch {
public:
    // The layout assumes icons this wide, in points.
    static constexpr float kIconWidth = 57.0f;

    // `centre` in view coordinates (x, y from the top); `groupType` -1 for every group.
    static MyIconAdNode* create(engine::Vec2 centre, int maxIcons, float scale, float gap, int groupType);
    bool init(engine::Vec2 centre, int maxIcons, float scale, float gap, int groupType);

    // Rebuilds the row from the downloaded apps.
    void UpdateIcon();

    void ToucheBegan(engine::TouchSet* touches);
    // A null set cancels a press without opening anything.
    void ToucheEnded(engine::TouchSet* touches);
    void CancelCapture(engine::TouchSet* touches) override;

    const std::vector<engine::RefPtr<MyIconAdNodeInfo>>& GetIconInfos() const { return m_infos; }

private:
    void ClearIcons();

    engine::Vec2 m_centre;
    std::vector<engine::RefPtr<MyIconAdNodeInfo>> m_infos;
    MyIconAdNodeInfo* m_pressed = nullptr;
    int m_maxIcons = 0;
    int m_groupType = -1;
    float m_scale = 1;
    float m_gap = 0;
};
