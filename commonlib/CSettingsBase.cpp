#include "commonlib/CSettingsBase.h"

namespace {
CSettingsBase* s_instance = nullptr;
}

CSettingsBase::CSettingsBase() {
    if (!s_instance) s_instance = this;
}

CSettingsBase::~CSettingsBase() {
    if (s_instance == this) s_instance = nullptr;
}

CSettingsBase* CSettingsBase::Instance() { return s_instance; }

void CSettingsBase::UpdateWorldRank(int32_t rank) {
    if (rank == m_worldRank) return;
    m_worldRankBack = m_worldRank;
    m_worldRank = rank;
}

int32_t CSettingsBase::GetWorldRankDiff() const { return m_worldRankBack > 0 ? m_worldRank - m_worldRankBack : 0; }
