#include "commonlib/AdMediationManager.h"

AdMediationManager* AdMediationManager::sharedAdMediationManager() {
    static AdMediationManager* manager = new AdMediationManager();
    return manager;
}
