/*
 * Chooses which file a record is read from and compares records by value.
 */
#include "app/doc_open_info.h"

const CPathName& CDocOpenInfo::GetSourcePath() const {
    // FLAG_URL_PACKAGE alone gives m_path (0x31 & 0x40 is 0), as does a package whose unpacked
    // path is still empty.
    return (m_nFlags & FLAG_PACKAGE) && !m_packedDocPath.IsEmpty() ? m_packedDocPath : m_path;
}

bool CDocOpenInfo::operator==(const CDocOpenInfo& other) const {
    return m_strTypeName == other.m_strTypeName && m_strSaveFilter == other.m_strSaveFilter &&
           m_strAsExtension == other.m_strAsExtension && m_strStyleField == other.m_strStyleField &&
           m_nFlags == other.m_nFlags && m_path.GetText() == other.m_path.GetText() &&
           m_packedDocPath.GetText() == other.m_packedDocPath.GetText();
}
