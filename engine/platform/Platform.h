// What drives the frames on one kind of machine (an SDL window or headless run, a browser page),
// as far as scripted input and hosts need it: the app's lifecycle and a way out.
#pragma once

#include "engine/platform/Application.h"

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    // Lifecycle as the system would report it; a second call in a row changes nothing.
    virtual void enterBackground(Application& app) = 0;
    virtual void enterForeground(Application& app) = 0;
    virtual bool isInBackground() const = 0;
    // Ends the frames after the current one, through the background path.
    virtual void requestQuit() = 0;
};

} // namespace engine
