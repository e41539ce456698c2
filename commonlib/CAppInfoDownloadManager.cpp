#include "commonlib/CAppInfoDownloadManager.h"

CAppInfoDownloadManager* CAppInfoDownloadManager::sharedAppInfoDownloadManager() {
    static CAppInfoDownloadManager* manager = new CAppInfoDownloadManager();
    return manager;
}
