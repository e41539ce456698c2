// The engine demo (pennow --demo): sprites in batches, a nine-slice window, labels in English and
// Japanese, eased actions, a sprite that follows the touch, and a cross-fade between two scenes.
#pragma once

#include "engine/platform/Application.h"

class EngineDemo : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
