#include "game/CSettings.h"

CSettings* CSettings::sharedSettings() {
    static CSettings* settings = new CSettings();
    return settings;
}
