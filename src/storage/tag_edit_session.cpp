/*
 * Tracks tag edits against baseline looks. SelectTag fixes the baseline, the caller edits the
 * look, and NoteEdit compares the two to update the modified list; neither writes a look to the
 * style table. Ok, SaveListedTags and Discard then walk that list and write looks through
 * m_access. The state, pending names and pending flag are references to the document's own, so
 * changes to them outlive the session. NoteEdit has to come before the next SelectTag, which
 * overwrites the edited look.
 */
#include "storage/tag_edit_session.h"

#include "storage/style_table.h"

#include <algorithm>

CTagEditSession::CTagEditSession(CDocStyleTable& styles, std::shared_ptr<CTagDlgState>& state,
                                 CCharString& pendingNames, bool& pendingFlag, int16_t unit)
    : m_styles(styles), m_access(styles, unit), m_state(state), m_pendingNames(pendingNames),
      m_pendingFlag(pendingFlag) {
    if (!m_state)
        m_state = std::make_shared<CTagDlgState>();
    if (m_pendingFlag) {
        for (int start = 0; start < m_pendingNames.GetLength();) {
            int end = m_pendingNames.Find(',', start);
            if (end < 0)
                end = m_pendingNames.GetLength();
            if (end > start)
                m_listed.push_back(m_pendingNames.Mid(start, end - start));
            start = end + 1;
        }
    }
}

bool CTagEditSession::IsListed(const CCharString& name) const {
    return std::find(m_listed.begin(), m_listed.end(), name) != m_listed.end();
}

const TagLook* CTagEditSession::PendingBaseline(int tag) const {
    return m_state ? m_state->GetBaselines().Find(static_cast<uintptr_t>(tag)) : nullptr;
}

void CTagEditSession::SelectTag(const CCharString& name) {
    m_name = name;
    m_tag = name.IsEmpty() ? 0 : m_styles.FindTag(name.GetString());
    m_inList = m_tag != 0 && IsListed(name);
    if (m_tag == 0)
        return;
    const auto key = static_cast<uintptr_t>(m_tag);
    const TagLook* changed = m_changes.Find(key);
    // NoteEdit leaves an old entry in m_changes when a tag goes back to its baseline, so the entry
    // counts only while the tag is listed.
    m_edit = m_inList && changed ? *changed : m_access.Load(m_tag);
    const TagLook* pending = IsPendingName(m_pendingNames, name) ? PendingBaseline(m_tag) : nullptr;
    const TagLook* earlier = m_runBaselines.Find(key);
    // The oldest look wins: the pending baseline, then the one from an earlier selection in this
    // run. Reselecting a changed tag thus still compares it with its unchanged look.
    m_baseline = pending ? *pending : earlier ? *earlier : m_edit;
    m_runBaselines.Set(m_baseline, key);
}

void CTagEditSession::NoteEdit() {
    if (m_tag == 0)
        return;
    // IsChanged may also align the units in m_edit, so it has to run before the copy is stored.
    if (m_access.IsChanged(m_baseline, m_edit)) {
        m_changes.Set(m_edit, static_cast<uintptr_t>(m_tag));
        if (!m_inList)
            m_listed.push_back(m_name);
        m_inList = true;
    } else if (m_inList) {
        m_listed.erase(std::remove(m_listed.begin(), m_listed.end(), m_name), m_listed.end());
        m_inList = false;
    }
}

void CTagEditSession::RevertUnlistedPending() {
    // Names are collected first because RemovePendingName shortens the text that the offsets point
    // into.
    std::vector<CCharString> reverted;
    for (int start = 0; start < m_pendingNames.GetLength();) {
        int end = m_pendingNames.Find(',', start);
        if (end < 0)
            end = m_pendingNames.GetLength();
        const CCharString name = m_pendingNames.Mid(start, end - start);
        if (!name.IsEmpty() && !IsListed(name))
            reverted.push_back(name);
        start = end + 1;
    }
    for (const CCharString& name : reverted) {
        const int tag = m_styles.FindTag(name.GetString());
        if (const TagLook* baseline = PendingBaseline(tag))
            m_access.Apply(*baseline, tag);
        RemovePendingName(m_pendingNames, name);
    }
}

bool CTagEditSession::Ok(const std::function<bool()>& confirm) {
    if (!m_listed.empty() && !confirm())
        return false;
    RevertUnlistedPending();
    if (m_listed.empty()) {
        m_state.reset();
        m_pendingFlag = !m_pendingNames.IsEmpty();
        return true;
    }
    for (const CCharString& name : m_listed) {
        const int tag = m_styles.FindTag(name.GetString());
        const auto key = static_cast<uintptr_t>(tag);
        // Only a tag that is not pending yet hands over its baseline. If one run takes a size from
        // 10 to 12 and the next to 14, the baseline stays 10 and Discard returns there.
        if (!IsPendingName(m_pendingNames, name)) {
            if (const TagLook* baseline = m_runBaselines.Find(key))
                m_state->GetBaselines().Set(*baseline, key);
            AddPendingName(m_pendingNames, name);
        }
        // A tag listed from an earlier run and untouched in this one has no entry, and its look is
        // already in the table.
        if (const TagLook* changed = m_changes.Find(key))
            m_access.Apply(*changed, tag);
    }
    m_pendingFlag = true;
    return true;
}

void CTagEditSession::Cancel() {
    // The state holds the baselines of the pending tags, so it is dropped only when no names are
    // pending.
    if (m_pendingNames.IsEmpty())
        m_state.reset();
}

void CTagEditSession::ClearListed() {
    m_listed.clear();
    m_pendingNames.Empty();
    m_inList = false;
    m_pendingFlag = false;
}

bool CTagEditSession::SaveListedTags() {
    if (m_listed.empty())
        return true;
    std::vector<int> handles;
    for (const CCharString& name : m_listed) {
        const int tag = m_styles.FindOrAddTag(name.GetString());
        if (tag == 0)
            continue;
        if (const TagLook* changed = m_changes.Find(static_cast<uintptr_t>(tag)))
            m_access.Apply(*changed, tag);
        handles.push_back(tag);
    }
    // On failure the looks stay applied and the list stays filled, so the call can be repeated.
    if (!m_styles.SaveTags(handles.data(), static_cast<int>(handles.size())))
        return false;
    ClearListed();
    return true;
}

void CTagEditSession::Discard() {
    RevertUnlistedPending();
    // Kept because ClearListed resets m_inList; the reselection at the end reloads the look from
    // the restored table.
    const bool currentListed = m_inList;
    for (const CCharString& name : m_listed) {
        const int tag = m_styles.FindTag(name.GetString());
        const auto key = static_cast<uintptr_t>(tag);
        const TagLook* baseline = IsPendingName(m_pendingNames, name) ? PendingBaseline(tag) : m_runBaselines.Find(key);
        if (baseline)
            m_access.Apply(*baseline, tag);
        RemovePendingName(m_pendingNames, name);
    }
    m_changes.Clear();
    ClearListed();
    if (currentListed)
        SelectTag(m_name);
}
