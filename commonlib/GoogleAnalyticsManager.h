// Analytics screen views, reported through the host.
#pragma once

#include <string>

class GoogleAnalyticsManager {
public:
    static GoogleAnalyticsManager* sharedGoogleAnalyticsManager();
    void SendScreenName(const std::string& name);
};
