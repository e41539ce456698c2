// The month cycle: the month's talk, its title, the letter with its money, the first month's
// tutorial and the month's end.
#include "game/main/GameMainLayer.h"

#include "game/CSettings.h"
#include "game/common/MainButtonNode.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EndMonthNode.h"
#include "game/main/RemittanceNode.h"
#include "game/main/SerifNodeInGame.h"
#include "game/main/StatusBarNode.h"
#include "game/main/TutorialNode.h"
#include "game/story/TalkNode.h"

namespace {

// Points needed to end a month, by month index (month 4 first).
constexpr int kMaxPointTable[12] = {30, 100, 200, 250, 400, 500, 550, 600, 650, 700, 700, 700};
constexpr int kRemittanceMoney = 10000;

} // namespace

void GameMainLayer::tickStateInitTalk(float) {
    m_isTalkSequence = true;
    // Talks are numbered from 1, in play order. The result may be null, which tickStateTalk
    // handles.
    m_talk = TalkNode::create(m_talkBackdrop, MonthIndex() + 1, this);
    if (m_talk) addChild(m_talk, 100);
    m_state = kStateTalk;
}

void GameMainLayer::tickStateTalk(float dt) {
    // Without its pictures there is no talk to play; the month goes on to its title.
    if (m_talk) {
        m_talk->tick(dt);
        if (!m_talk->IsWaitDelete()) return;
        m_talk->removeFromParent();
        m_talk = nullptr;
    }
    m_state = kStateInitBeginMonth;
}

void GameMainLayer::tickStateInitBeginMonth(float) {
    UpdateStatusBar(false);
    // Counts from January, unlike MonthIndex: month 4 gives 3 here but 0 there.
    m_beginMonth = BeginMonthNode::create(m_settings->m_month - 1);
    addChild(m_beginMonth, 100);
    // The visitors change while the title is up.
    UpdateEventCharInfo();
    m_state = kStateBeginMonth;
}

void GameMainLayer::tickStateBeginMonth(float dt) {
    m_beginMonth->tick(dt);
    if (!m_beginMonth->IsWaitDelete()) return;
    m_beginMonth->removeFromParent();
    m_beginMonth = nullptr;
    m_state = kStateInitRemittance;
}

void GameMainLayer::tickStateInitRemittance(float) {
    m_subState = 0;
    m_state = kStateRemittance;
}

// Runs the letter one step per tick: show it, wait, pay, wait for the money to count up, dismiss
// it, wait until it has gone, and move on.
void GameMainLayer::tickStateRemittance(float dt) {
    switch (m_subState) {
    case 0:
        m_remittance = RemittanceNode::create(MonthIndex());
        addChild(m_remittance, 100);
        reorderChild(m_statusBar, 100); // after the letter: at equal z the later one is on top
        m_subState = 1;
        break;
    case 1:
        m_remittance->tick(dt);
        if (m_remittance->IsStateIdle()) m_subState = 2;
        break;
    case 2:
        m_settings->AddMoney(kRemittanceMoney);
        UpdateStatusBar(true);
        // Cleared in the same tick as the payment, so a save can't bring the talk back and pay the
        // month twice.
        m_isTalkSequence = false;
        m_subState = 3;
        break;
    case 3:
        // The count-up advances through this tick; without it sub-state 3 would not end.
        m_statusBar->tick(dt);
        if (m_statusBar->IsStateIdle()) m_subState = 4;
        break;
    case 4:
        m_remittance->Destroy();
        m_subState = 5;
        break;
    case 5:
        m_remittance->tick(dt);
        if (!m_remittance->IsWaitDelete()) break;
        m_remittance->removeFromParent();
        m_remittance = nullptr;
        // Back to its usual depth now that the letter no longer lies beneath it.
        reorderChild(m_statusBar, 10);
        m_subState = 6;
        break;
    case 6:
        m_isOpening = 0;
        // GetItem turned this off when the previous month's bar filled up.
        m_isEnableTapItem = true;
        // The first month goes through the tutorial, which shows the icon ad itself when it ends.
        if (m_settings->m_month == 4) {
            m_state = kStateInitTutorial;
        } else {
            ShowIconAdView(true);
            m_state = kStateGame;
        }
        break;
    default:
        break;
    }
}

void GameMainLayer::tickStateInitTutorial(float) {
    m_tutorial = TutorialNode::create();
    addChild(m_tutorial, 100);
    m_state = kStateTutorial;
}

void GameMainLayer::tickStateTutorial(float dt) {
    m_tutorial->tick(dt);
    if (!m_tutorial->IsWaitDelete()) return;
    m_tutorial->removeFromParent();
    m_tutorial = nullptr;
    ShowIconAdView(true);
    m_state = kStateGame;
}

void GameMainLayer::tickStateInitEndMonth(float) {
    ShowIconAdView(false);
    // tickSerif is what normally removes the bubble, so one still showing is taken away here.
    if (m_serif) {
        m_serif->removeFromParent();
        m_serif = nullptr;
    }
    // A bonus not picked up by the month's end lapses.
    m_settings->m_bonusType = CSettings::kBonusNone;
    m_mainButton->SetBonusType(CSettings::kBonusNone);
    UpdateStatusBar(false);
    // Lets go of a button still held, so that it doesn't fire during the month's end.
    m_mainButton->TouchCancel();
    m_endMonth = EndMonthNode::create(m_settings->m_month - 1);
    addChild(m_endMonth, 100);
    m_state = kStateEndMonth;
}

void GameMainLayer::tickStateEndMonth(float dt) {
    m_endMonth->tick(dt);
    if (!m_endMonth->IsWaitDelete()) return;
    m_endMonth->removeFromParent();
    m_endMonth = nullptr;
    // Reset only after the month's end has played; tickStateInitBeginMonth then shows the empty
    // bar.
    m_settings->m_point = 0;
    // Month 3 is the twelfth and last one. The month is left at 3 for the ending.
    if (m_settings->m_month == 3) {
        m_state = kStateInitEnding;
        return;
    }
    m_settings->m_month = m_settings->m_month == 12 ? 1 : m_settings->m_month + 1;
    m_settings->m_bonusType = CSettings::kBonusNone;
    // Needs the new month set above, since the maximum is looked up by it.
    UpdateMaxCount();
    // From here until the letter has paid, a save must bring back the new month's talk.
    m_isTalkSequence = true;
    m_state = kStateInitTalk;
}

void GameMainLayer::UpdateMaxCount() {
    // Month 0, before the first talk, uses the first month's 30. Month 12 has index 8 and needs
    // 650.
    m_maxPoint = kMaxPointTable[m_settings->m_month == 0 ? 0 : MonthIndex()];
}

// Copies points, money and month from the settings to the bar. After a change of month
// UpdateMaxCount must run first, or the bar is drawn against the old maximum.
void GameMainLayer::UpdateStatusBar(bool animate) {
    m_statusBar->SetPoint(m_settings->m_point, m_maxPoint, animate);
    m_statusBar->SetMoney(m_settings->m_money, animate);
    m_statusBar->SetMonth(m_settings->m_month == 0 ? 4 : m_settings->m_month);
}
