// The game's settings object: the common settings plus the game state record. The record's keys
// and the protected save come with the persistence work; until then a run starts from defaults.
#pragma once

#include "commonlib/CSettingsBase.h"

class CSettings : public CSettingsBase {
public:
    static CSettings* sharedSettings();
};
