#include "app/document_view.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"

namespace {

// The integer a preamble slot holds; false when it holds none.
bool SlotInteger(const CPreamble* preamble, int slot, int& integer) {
    const void* value = nullptr;
    int type = 0;
    return preamble && preamble->GetSlot(slot, value, integer, type) &&
           (type == CPreamble::TYPE_INTEGER || type == CPreamble::TYPE_LENGTH);
}

} // namespace

bool CTesvikDoc::GetStoredDisplayWord(int& word) const {
    return SlotInteger(GetPreamble(), SLOT_DISPLAY, word) && word != -1;
}

bool CTesvikDoc::GetStoredZoom(int& zoom) const {
    if (SlotInteger(GetPreamble(), SLOT_ZOOM, zoom) && zoom != 0)
        return true;
    int word = 0;
    if (!GetStoredDisplayWord(word) || static_cast<uint32_t>(word) < 0x10000)
        return false;
    zoom = static_cast<int>(static_cast<uint32_t>(word) >> 16);
    return true;
}

bool CTesvikDoc::KeepsOwnDisplayFlags() const {
    int word = 0;
    return GetStoredDisplayWord(word);
}

bool CTesvikDoc::KeepsOwnZoom() const {
    int zoom = 0;
    return GetStoredZoom(zoom);
}

int CTesvikDoc::ReadDisplaySetting(int section, int key) {
    int value = 0;
    if (g_Settings)
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

int CTesvikDoc::GetZoom() {
    // Only the first view shows the document as it was stored; further views start from the settings.
    int zoom = 0;
    if (m_views.size() == 1 && GetStoredZoom(zoom))
        return zoom;
    return ReadDisplaySetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM);
}

int CTesvikDoc::GetDisplayFlags() {
    int word = 0;
    if (m_views.size() == 1 && GetStoredDisplayWord(word))
        return word & 0xFFFF;
    return ReadDisplaySetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS);
}

int CTesvikDoc::GetPrintDisplayFlags() {
    int flags = 0;
    if (!SlotInteger(GetPreamble(), SLOT_PRINT_FLAGS, flags) || flags == 0)
        flags = ReadDisplaySetting(SECTION_APPLICATION, KEY_APPLICATION_PRINT_OPTIONS);
    // The low bits are replaced, not added to: the other bits of the window's flags must not carry into the print
    // options.
    if (flags & PRINT_LIKE_SCREEN)
        flags = (flags & ~SCREEN_DISPLAY_BITS) |
                (ReadDisplaySetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_DISPLAY_FLAGS) & SCREEN_DISPLAY_BITS);
    return flags;
}

void CTesvikDoc::OnDisplayFlagsChanged(CDocumentView* view, int oldFlags, int newFlags) {
    if (view && oldFlags != newFlags)
        view->ApplyDisplayFlags(static_cast<uint32_t>(newFlags));
}

void CTesvikDoc::StoreActiveViewDisplay() {
    CPreamble* preamble = GetPreamble();
    int word = 0;
    int storedZoom = 0;
    // Only what the document already keeps for itself is kept anew; the zoom is known before slot 29 changes.
    const bool keepsFlags = GetStoredDisplayWord(word);
    const bool keepsZoom = GetStoredZoom(storedZoom);
    if (!preamble || (!keepsFlags && !keepsZoom))
        return;
    for (CDocumentView* view : m_views) {
        uint32_t flags = 0;
        int zoom = 0;
        if (!view->IsActiveView() || !view->GetDisplayState(flags, zoom))
            continue;
        if (keepsFlags)
            preamble->SetSlot(SLOT_DISPLAY, nullptr, static_cast<int>(flags), CPreamble::TYPE_INTEGER);
        if (keepsZoom)
            preamble->SetSlot(SLOT_ZOOM, nullptr, zoom & 0xFFFF, CPreamble::TYPE_INTEGER);
        return;
    }
}
