/*
 * Ties its holder to one entry of the graphics store through a handle, where 0 means no entry.
 * SetFile obtains the handle, Commit and SetAside move the entry between pending and live use, and
 * Release or Reset gives the reference up. The private slot follows those moves and selects which
 * of the entry's references WriteFileProperties writes out as property entries.
 */
#include "graphics/store/graphic_ref.h"

#include "foundation/byte_buffer.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "graphics/frames/property_value.h"
#include "graphics/pictures/file_state_letters.h"
#include "graphics/store/graphics_store.h"

#include <algorithm>

namespace {

void WriteTextEntry(CByteBuffer& out, int32_t id, uint16_t type, const std::string& text) {
    CPropertyValue value;
    // The length counts the closing null and is capped: 65535 characters would make 65536, which
    // the 16-bit cast would turn into 0.
    value.Init(id, type, static_cast<uint16_t>(std::min<size_t>(text.size() + 1, UINT16_MAX)), 0, 0, true);
    value.SetText(text.c_str());
    CPropertyBlockReader::WriteEntry(out, value);
}

} // namespace

CGraphicRef::CGraphicRef(CGraphicsStore* store) : m_store(store) {
    if (m_store && m_store->GetSlotMode() == GRAPHIC_SLOT_PENDING)
        m_privateSlot = GRAPHIC_SLOT_PENDING;
}

bool CGraphicRef::SetFile(const std::string& text, bool isAlias, bool isTemp) {
    if (!m_store)
        return false;
    if (m_handle) {
        // With an entry already held, an alias changes nothing and still counts as success; only a
        // path replaces the file.
        if (!isAlias)
            m_store->ReplaceFile(m_handle, text, 0, SlotWord(), isTemp);
        return true;
    }
    const std::string file = isTemp ? std::string() : text;
    const std::string temp = isTemp ? text : std::string();
    m_handle = isAlias ? m_store->AddByAlias(file, 0, temp, 0, SlotWord())
                       : m_store->AddFilePair(file, 0, temp, 0, SlotWord(), nullptr, nullptr, false);
    return m_handle != 0;
}

void CGraphicRef::Commit() {
    if (m_store && m_handle)
        m_store->CommitPending(m_handle);
    m_privateSlot = GRAPHIC_SLOT_LIVE;
}

void CGraphicRef::SetAside() {
    if (m_store && m_handle) {
        // In this mode the reference is dropped and the handle forgotten; otherwise the handle
        // stays, so a later Commit can reach the same entry.
        if (m_store->GetSlotMode() == GRAPHICS_MODE_SET_ASIDE) {
            Reset();
        } else {
            m_store->SetAsidePending(m_handle);
        }
    }
    m_privateSlot = GRAPHIC_SLOT_PENDING;
}

// Keeps the handle, so a second call asks for another drop; Reset zeroes it and can be repeated.
void CGraphicRef::Release() {
    if (m_store && m_handle)
        m_store->DropReference(m_handle, SlotWord());
}

void CGraphicRef::Reset() {
    Release();
    m_handle = 0;
}

void CGraphicRef::WriteFileProperties(CByteBuffer& out) const {
    if (!m_store || !m_handle)
        return;
    // Outside pending, the slot fills the high half: slot 2 would give 0x2FFFF.
    const uint32_t word = m_privateSlot == GRAPHIC_SLOT_PENDING ? 0x50006 : (m_privateSlot << 16) | 0xFFFF;
    CGraphicsStore::FileTexts texts;
    if (!m_store->GetFileTexts(m_handle, word, texts))
        return;
    // The entries are composed whole: a path may be as long as the system allows.
    const struct {
        const std::string* text;
        uint32_t states;
        int32_t aliasKey;
        int32_t nameKey;
        int32_t statesKey;
    } kinds[] = {
        {&texts.file, texts.fileStates, PROPERTY_FILE_ALIAS, PROPERTY_FILE_NAME, PROPERTY_FILE_PROPERTIES},
        {&texts.temp, texts.tempStates, PROPERTY_TEMP_ALIAS, PROPERTY_TEMP_FILE_NAME, PROPERTY_TEMP_FILE_PROPERTIES}};
    for (const auto& kind : kinds) {
        if (kind.text->empty())
            continue;
        if (texts.aliases)
            WriteTextEntry(out, kind.aliasKey, T_STRING, *kind.text);
        else
            WriteTextEntry(out, kind.nameKey, T_SQSTRING, *kind.text);
        // States of 0 write no entry.
        if (kind.states)
            WriteTextEntry(out, kind.statesKey, T_STRING, FormatFileStateLetters(static_cast<int>(kind.states)));
    }
}
