/*
 * Passes screen names to the host as a static call; with no bridge installed the name is dropped
 * silently.
 */
#include "commonlib/GoogleAnalyticsManager.h"

#include "commonlib/HostBridge.h"

GoogleAnalyticsManager* GoogleAnalyticsManager::sharedGoogleAnalyticsManager() {
    // Never deleted, so it stays usable while other statics are being destroyed.
    static GoogleAnalyticsManager* manager = new GoogleAnalyticsManager();
    return manager;
}

void GoogleAnalyticsManager::SendScreenName(const std::string& name) {
    if (HostBridge* bridge = HostBridge::Current())
        bridge->CallStatic(HostCall{kHostActivityBase,
                                    "GoogleAnalyticsSendScreenName",
                                    "(Ljava/lang/String;)V",
                                    {HostArg::Text(name)}});
}
