/*
 * Keeps an entry's slots and the manager's use counts in step: filling a slot takes a use in that
 * slot's counter, and clearing it or destroying the entry releases the use. The manager must
 * therefore outlive its entries.
 */
#include "graphics/store/graphic_entry.h"

#include "graphics/pictures/graphics_manager.h"

namespace {

void ReleasePictureUse(CGraphicsManager* manager, const CGraphicFileRef& reference, int slot) {
    if (reference.picture && manager)
        manager->ReleaseUse(reference.picture, slot, true, false);
}

} // namespace

CGraphicEntry::~CGraphicEntry() {
    for (int slot = 0; slot < GRAPHIC_SLOTS; ++slot)
        ClearSlot(slot);
}

const CGraphicFileRef* CGraphicEntry::GetSlot(int slot) const {
    return slot >= 0 && slot < GRAPHIC_SLOTS ? m_slots[static_cast<size_t>(slot)].get() : nullptr;
}

bool CGraphicEntry::SetSlotRef(int slot, const CGraphicFileRef& reference) {
    if (slot < 0 || slot >= GRAPHIC_SLOTS)
        return false;
    // The copy is made and given its use before the slot is cleared, because the given reference
    // may be the slot's own and its picture may have no other use.
    auto copy = std::make_unique<CGraphicFileRef>(reference);
    if (m_manager) {
        // A picture of 0, or a failed AddUse, leads to acquiring one by path; ReplaceFile relies
        // on this by setting 0 for a new file.
        copy->picture = reference.picture ? m_manager->AddUse(reference.picture, slot) : 0;
        if (!copy->picture)
            copy->picture = m_manager->AcquirePicture(copy->temp, 0, copy->file, 0, slot);
    }
    ClearSlot(slot);
    m_slots[static_cast<size_t>(slot)] = std::move(copy);
    return true;
}

bool CGraphicEntry::ClearSlot(int slot) {
    if (slot >= 0 && slot < GRAPHIC_SLOTS) {
        if (auto& reference = m_slots[static_cast<size_t>(slot)]) {
            ReleasePictureUse(m_manager, *reference, slot);
            reference.reset();
        }
    }
    return IsEmpty();
}

bool CGraphicEntry::CopySlot(int from, int to) {
    const CGraphicFileRef* source = GetSlot(from);
    if (to < 0 || to >= GRAPHIC_SLOTS || !source)
        return false;
    return from == to || SetSlotRef(to, CGraphicFileRef(*source));
}

bool CGraphicEntry::IsEmpty() const {
    for (const auto& reference : m_slots) {
        if (reference)
            return false;
    }
    return true;
}

int CGraphicEntry::FirstFilledSlot() const {
    for (int slot = GRAPHIC_SLOT_LIVE; slot <= GRAPHIC_SLOT_WRITTEN; ++slot) {
        if (GetSlot(slot))
            return slot;
    }
    return GetSlot(GRAPHIC_SLOT_ASIDE) ? GRAPHIC_SLOT_ASIDE : -1;
}
