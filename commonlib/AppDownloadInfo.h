// One app of the maker's app lists: its group, its identifier on the content server (which names
// its icon), its store identifier and the MD5 digest of its icon.
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

class AppDownloadInfo : public engine::Ref {
public:
    static AppDownloadInfo* create(int32_t groupType, const std::string& index, const std::string& storeId,
                                   const std::string& md5);
    bool init(int32_t groupType, const std::string& index, const std::string& storeId,
              const std::string& md5);

    int32_t m_groupType = 0;
    std::string m_index;
    std::string m_storeId;   // "app_id_android": the store page and the store
    std::string m_md5;       // "md5_normal": 32 upper-case hexadecimal digits
    std::string m_installId; // "app_id_android" again, for the installed test
};
