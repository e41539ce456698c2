/*
 * Builds one app record; the store identifier is kept twice, in m_storeId for the store page and
 * in m_installId for the installed test, and both start out equal.
 */
#include "commonlib/AppDownloadInfo.h"

AppDownloadInfo* AppDownloadInfo::create(int32_t groupType, const std::string& index,
                                         const std::string& storeId, const std::string& md5) {
    return engine::createAutoreleased<AppDownloadInfo>(groupType, index, storeId, md5);
}

bool AppDownloadInfo::init(int32_t groupType, const std::string& index, const std::string& storeId,
                           const std::string& md5) {
    m_groupType = groupType;
    m_index = index;
    m_storeId = storeId;
    m_md5 = md5;
    m_installId = storeId;
    return true;
}
