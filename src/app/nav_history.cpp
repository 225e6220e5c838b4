#include "app/nav_history.h"

#include "storage/document_host.h"

bool CNavHistory::Add(const CNavRecord& from, const CNavRecord& to, bool suppress) {
    if (from.m_nKind == CNavRecord::KIND_JUMP) {
        if (suppress)
            return false;
        // The place jumped from is kept unless it is where the history stands already; the target always follows
        // it, but a jump from the newest place to itself adds nothing.
        const bool fromIsNewest = EqualsNewest(from);
        if (!fromIsNewest)
            Append(from);
        if (!fromIsNewest || !from.IsSamePlace(to))
            Append(to);
    } else if (from.m_nKind == CNavRecord::KIND_EMPTY && to.m_nKind == CNavRecord::KIND_WINDOW_SWITCH) {
        // Coming back to the window of the current place, with nothing ahead of it, changes nothing.
        const bool atCurrent = m_nCurrent == GetCount() - 1 && m_nCurrent >= 0 && m_items[m_nCurrent]->IsSamePlace(to);
        if (!atCurrent)
            Append(to);
    } else if (from.m_nKind == CNavRecord::KIND_EMPTY && to.m_nKind == CNavRecord::KIND_JUMP) {
        if (!EqualsNewest(to))
            Append(to);
    } else {
        return false;
    }
    m_nCurrent = GetCount() - 1;
    return true;
}

void CNavHistory::DropLast() {
    if (!m_items.empty())
        m_items.pop_back();
    m_nCurrent = GetCount() - 1;
}

const CNavRecord* CNavHistory::Back() {
    if (m_nCurrent <= 0)
        return nullptr;
    return m_items[static_cast<size_t>(--m_nCurrent)].get();
}

const CNavRecord* CNavHistory::Forward() {
    if (m_nCurrent >= GetCount() - 1)
        return nullptr;
    return m_items[static_cast<size_t>(++m_nCurrent)].get();
}

std::vector<CCharString> CNavHistory::ListTexts() const {
    std::vector<CCharString> texts;
    for (auto record = m_items.rbegin(); record != m_items.rend(); ++record)
        texts.push_back((*record)->m_strDocName + ": " + (*record)->m_strLabel);
    return texts;
}

const CNavRecord* CNavHistory::ItemFromEnd(int n) const {
    if (n < 0 || n >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(GetCount() - 1 - n)].get();
}

CNavRecord MakeNavRecord(const CLinkTarget& target) {
    CNavRecord record;
    record.m_strDocName = target.documentName;
    record.m_strLabel = target.headingText;
    record.m_data.assign(target.referenceText.GetString(), static_cast<size_t>(target.referenceText.GetLength()));
    record.m_nKind = target.value;
    return record;
}
