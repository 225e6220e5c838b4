#include "foundation/clipboard.h"

namespace {

CClipboard* g_clipboard = nullptr;

} // namespace

bool CClipboard::IsFormatAvailable(int format) {
    switch (format) {
    case FORMAT_OWN:
        return HasAnyOf(MASK_OWN);
    case FORMAT_TEXT:
        return HasAnyOf(MASK_TEXT);
    case FORMAT_UNICODE:
        return HasAnyOf(MASK_UNICODE);
    default:
        return false;
    }
}

int CClipboard::BestAvailableKind() {
    const bool opened = !IsOpen() && Open();
    const uint32_t formats = IsOpen() ? AvailableFormats() : 0;
    if (opened)
        Close();
    if (formats & MASK_OWN)
        return KIND_OWN;
    if (formats & (MASK_TEXT | MASK_OEM_TEXT | MASK_UNICODE))
        return KIND_TEXT;
    if (formats & MASK_PICTURES)
        return KIND_PICTURE;
    return KIND_NOTHING;
}

CClipboard* GetClipboard() {
    return g_clipboard;
}

void SetClipboard(CClipboard* clipboard) {
    g_clipboard = clipboard;
}
