// The game's application object: the engine drives it, the common base does the work, and the
// game's start-up loads the settings, starts the shared services and shows the launch scene.
#pragma once

#include "commonlib/AppMainBase.h"
#include "engine/platform/Application.h"

class AppMain : public AppMainBase, private engine::Application {
public:
    AppMain();

    bool applicationDidFinishLaunching() override { return LaunchHandler(); }
    void applicationDidEnterBackground() override { BackgroundHandler(); }
    void applicationWillEnterForeground() override { ForegroundHandler(); }

    void FinishLaunchingEnd() override;

    // The engine's view of this object, for the platform loop.
    engine::Application& AsApplication() { return *this; }
};
