/*
 * Moves the preamble between its slots and a text block. ImportText clears everything, then
 * decides slot by slot whether the pair's length is the value or its text becomes raw bytes, plain
 * text, a class record or a link list. ExportText tests what each slot holds and writes the
 * matching pair back.
 */
#include "storage/preamble.h"
#include "storage/preamble_text.h"

#include <algorithm>

// The preamble and the text block of the style filter.

namespace {

bool IsLengthSlot(int index) {
    return index == 28 || index == 29 || index == 33 || index == 39 || index == 60;
}

} // namespace

void CPreamble::ImportText(const CPreambleText& block) {
    Clear();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const int length = block.GetLength(i);
        const char* text = block.GetText(i);
        // Slots whose value is the length itself are tested ahead of the null text, which would
        // otherwise skip them.
        if (i == SLOT_BIBLIOGRAPHY_MODE) {
            SetSlot(i, nullptr, length, TYPE_INTEGER);
        } else if (i == SLOT_FLAGS) {
            m_flags = length;
        } else if (i == SLOT_SECOND_WORD) {
            m_secondWord = length;
        } else if (IsLengthSlot(i)) {
            SetSlot(i, nullptr, length, TYPE_LENGTH);
        } else if (!text) {
            continue;
        } else if (i == SLOT_CLASS) {
            auto record = std::make_unique<CDocClassRecord>();
            // The record reads from the whole block, not just from this slot's text.
            record->FromPreambleText(block);
            SetSlot(i, std::move(record));
        } else if (i >= SLOT_DEFINITIONS_FIRST && i <= SLOT_DEFINITIONS_LAST) {
            SetSlot(i, text, std::max(length, 0), TYPE_TEXT);
        } else if (i == SLOT_LINKS) {
            // The length may count a terminator, as the one ExportText writes does; Parse stops at
            // the first NUL, so it never becomes markup.
            SetSlot(i, CPreambleLinkList::Parse(text, length));
        } else {
            SetSlot(i, text, std::max(length, 0), TYPE_RAW);
        }
    }
    if (!GetClassRecord())
        SetDefaultClass();
    m_dirty = true;
}

void CPreamble::ExportText(CPreambleText& block) const {
    const CDocClassRecord* record = GetClassRecord();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const Slot& slot = m_slots[i];
        // While a class record exists, the contents of these two slots stay out of the block and
        // cannot replace anything the record writes there.
        if (record && (i == CDocClassRecord::SLOT_PACKAGES || i == CDocClassRecord::SLOT_EXTRA))
            continue;
        if (slot.record) {
            if (i == SLOT_CLASS)
                slot.record->ToPreambleText(block);
        } else if (slot.type == TYPE_TEXT) {
            block.SetText(i, slot.text.data(), static_cast<int>(slot.text.size()));
        } else if (slot.links) {
            // The filter takes the joined text with its terminator counted.
            const CCharString joined = slot.links->Join();
            block.SetText(i, joined.GetString(), joined.GetLength() + 1);
        } else if (slot.hasRaw) {
            block.SetText(i, slot.raw.data(), static_cast<int>(slot.raw.size()));
        } else if (slot.type == TYPE_LENGTH || slot.type == TYPE_INTEGER) {
            block.SetText(i, nullptr, slot.length);
        }
    }
    // Written last, so that the two words win over whatever the loop put into their slots.
    block.SetText(SLOT_FLAGS, nullptr, m_flags);
    block.SetText(SLOT_SECOND_WORD, nullptr, m_secondWord);
}
