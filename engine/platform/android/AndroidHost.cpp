/*
 * Keeps one process-wide host pointer, null until install sets it, and never deletes it.
 */
#include "engine/platform/android/AndroidHost.h"

namespace engine {

namespace {
AndroidHost* s_host = nullptr;
}

AndroidHost* AndroidHost::current() {
    return s_host;
}

void AndroidHost::install(AndroidHost* host) {
    s_host = host;
}

} // namespace engine
