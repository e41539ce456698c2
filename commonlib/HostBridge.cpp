/*
 * Holds the installed bridge as a plain pointer, without owning it.
 */
#include "commonlib/HostBridge.h"

namespace {
HostBridge* s_current = nullptr;
}

HostBridge* HostBridge::Current() {
    return s_current;
}
void HostBridge::SetCurrent(HostBridge* bridge) {
    s_current = bridge;
}
