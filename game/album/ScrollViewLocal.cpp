/*
 * Puts a switch in front of the engine's scroll handling. While it is off, new touches and moves
 * are dropped, but ends and cancels still reach the base class, so a drag begun earlier gets
 * finished.
 */
#include "game/album/ScrollViewLocal.h"

void ScrollViewLocal::SetEnableTouch(bool enable) {
    m_enableTouch = enable;
    if (!enable) StopScroll();
}

void ScrollViewLocal::touchesBegan(engine::TouchSet* touches, engine::Event* event) {
    if (m_enableTouch) engine::ScrollView::touchesBegan(touches, event);
}

void ScrollViewLocal::touchesMoved(engine::TouchSet* touches, engine::Event* event) {
    if (m_enableTouch) engine::ScrollView::touchesMoved(touches, event);
}

void ScrollViewLocal::touchesEnded(engine::TouchSet* touches, engine::Event* event) {
    // The base class goes first, so that coasting it starts on release is what StopScroll then
    // ends.
    engine::ScrollView::touchesEnded(touches, event);
    if (!m_enableTouch) StopScroll();
}

// A touch the system took away lets go of the list where it is.
void ScrollViewLocal::touchesCancelled(engine::TouchSet* touches, engine::Event* event) {
    engine::ScrollView::touchesEnded(touches, event);
    StopScroll();
}
