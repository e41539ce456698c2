/*
 * Keeps the pointer to the process's one application object, set by its constructor and cleared by
 * its destructor.
 */
#include "engine/platform/Application.h"

#include <cassert>

namespace engine {

Application* Application::s_shared = nullptr;

Application::Application() {
    assert(!s_shared && "one application object per process");
    s_shared = this;
}

Application::~Application() {
    if (s_shared == this) s_shared = nullptr;
}

} // namespace engine
