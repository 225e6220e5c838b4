#include "document/objects/box_cache_owner.h"

CBoxCacheOwner::~CBoxCacheOwner() {
    // Most objects dropped with their paragraph were never laid out.
    if (m_chain)
        RemoveBoxes(nullptr);
}

void CBoxCacheOwner::RemoveBoxes(LayoutKey key) {
    // `link` is the owning pointer of the record under inspection: the head, then the `next` of the last record kept.
    std::unique_ptr<CCachedBox>* link = &m_chain;
    while (*link) {
        if (key == nullptr || (*link)->m_key == key) {
            std::unique_ptr<CCachedBox> removed = std::move(*link);
            *link = std::move(removed->m_next);
        } else {
            link = &(*link)->m_next;
        }
    }
}

CCachedBox* CBoxCacheOwner::FindBox(LayoutKey key) const {
    if (key == nullptr)
        return nullptr;
    for (CCachedBox* record = m_chain.get(); record; record = record->m_next.get()) {
        if (record->m_key == key)
            return record;
    }
    return nullptr;
}

CCachedBox* CBoxCacheOwner::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CCachedBox>(key);
}

CCachedBox* CBoxCacheOwner::AddBox(std::unique_ptr<CCachedBox> record) {
    CCachedBox* added = record.get();
    if (added == nullptr)
        return nullptr;
    for (CCachedBox* linked = m_chain.get(); linked; linked = linked->m_next.get()) {
        if (linked == added) {
            // The chain owns it already: let go of the second owner without deleting.
            (void)record.release();
            return added;
        }
    }
    added->m_next = std::move(m_chain);
    m_chain = std::move(record);
    return added;
}

int CBoxCacheOwner::SetBoxesValid(LayoutKey key, uint8_t valid) {
    for (CCachedBox* record = m_chain.get(); record; record = record->m_next.get()) {
        if (key == nullptr || record->m_key == key)
            record->m_valid = valid;
    }
    return 0;
}

void SetCachedPoint(CBoxCacheOwner& owner, LayoutKey key, const DevicePoint& point) {
    if (CCachedBox* record = owner.FindBox(key)) {
        record->SetExtra1(point.x);
        record->SetExtra2(point.y);
    }
}
