/*
 * Sits between callers and the platform's virtual clipboard calls, choosing among the formats on
 * offer and turning what is read into the program's text. GetText reads a raw block in the best
 * format it can get, checks its size, converts or copies it into the caller's buffer and checks
 * the size again. PutText hands a tail of a buffer to PutMaterial. Both leave the clipboard open,
 * while BestAvailableKind closes it if it did the opening.
 */
#include "foundation/clipboard.h"

#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/code_pages.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/text_markup.h"

#include <cstring>
#include <vector>

bool CClipboard::ReadPicture(int, std::string&) {
    return false;
}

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
    // Remembers whether this call did the opening, so that a caller's open clipboard stays open;
    // if opening fails the mask is 0 and the answer KIND_NOTHING.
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

bool CClipboard::PutText(const CByteBuffer& buffer, int mode, uint32_t start) {
    if (!IsOpen() && !Open())
        return false;
    if (mode != PUT_OWN_AND_TEXT || start >= buffer.GetLength())
        return false;
    // PutMaterial takes bytes from the front of a buffer only, so the part from `start` on is
    // copied out first.
    CByteBuffer tail;
    tail.Put(buffer.GetData() + start, static_cast<int>(buffer.GetLength() - start), CByteBuffer::PUT_REPLACE);
    return PutMaterial(tail, tail.GetLength());
}

bool CClipboard::GetText(CByteBuffer& buffer, int& kind, bool report, CMessageService* messages, CAppServices* app) {
    const int asked = kind;
    buffer.SetLength(0);
    if (!IsOpen() && !Open()) {
        kind = 0;
        return false;
    }
    CByteBuffer block;
    int taken = 0;
    // Each step runs only if the earlier ones took nothing: FORMAT_OWN tries own, Unicode, then
    // plain text, FORMAT_UNICODE skips the first, and FORMAT_TEXT goes straight to plain text.
    if (asked == FORMAT_OWN && ReadText(FORMAT_OWN, block, false))
        taken = FORMAT_OWN;
    if (!taken && (asked == FORMAT_UNICODE || asked == FORMAT_OWN) && ReadText(FORMAT_UNICODE, block, false))
        taken = FORMAT_UNICODE;
    if (!taken && ReadText(FORMAT_TEXT, block, false))
        taken = FORMAT_TEXT;
    kind = taken;
    if (!taken) {
        ShowMessage(messages, MSG_WARNING, MSG_NOTHING_TO_PASTE);
        return false;
    }
    const uint32_t size = block.GetLength();
    if (size == 0)
        return false;
    // The first refused size: 66558 bytes of plain text pass and 66559 do not.
    const uint32_t refusedFrom = taken == FORMAT_UNICODE ? UNICODE_REFUSED_FROM : MAX_PASTE_TEXT + 1;
    if (size >= refusedFrom) {
        if (report)
            ShowMessage(messages, MSG_WARNING, MSG_TOO_MUCH_TO_PASTE);
        return false;
    }
    // Unicode text is always read as text: its bytes cut at the first zero byte would be one character at most.
    const bool convert = taken == FORMAT_UNICODE ||
                         (m_convert && (asked == FORMAT_TEXT || asked == FORMAT_UNICODE) && taken == FORMAT_TEXT);
    if (convert && taken == FORMAT_TEXT) {
        const char* bytes = reinterpret_cast<const char*>(block.GetData());
        const int count = static_cast<int>(strnlen(bytes, size));
        const int codePage = InputCodePageOf(app);
        // The first call only measures; with 0 units the buffer stays empty and the paste fails at
        // the end.
        const int needed = count ? AnsiToWide(bytes, count, nullptr, 0, codePage) : 0;
        std::vector<char16_t> units(static_cast<size_t>(needed));
        if (needed && AnsiToWide(bytes, count, units.data(), needed, codePage) == needed)
            WideTextToMarkup(ResourcesOf(app), units.data(), needed, buffer);
    } else if (taken == FORMAT_UNICODE) {
        // Halving drops an odd last byte, so 5 bytes give 2 units.
        std::vector<char16_t> units(size / sizeof(char16_t));
        std::memcpy(units.data(), block.GetData(), units.size() * sizeof(char16_t));
        int count = 0;
        while (count < static_cast<int>(units.size()) && units[count])
            ++count;
        WideTextToMarkup(ResourcesOf(app), units.data(), count, buffer);
    } else {
        const uint32_t count = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(block.GetData()), size));
        buffer.Put(block.GetData(), static_cast<int>(count), CByteBuffer::PUT_REPLACE);
    }
    // Checked again because markup can be longer than the text it came from.
    const uint32_t length = buffer.GetLength();
    if (length > MAX_PASTE_TEXT) {
        if (report)
            ShowMessage(messages, MSG_WARNING, MSG_TOO_MUCH_TO_PASTE);
        return false;
    }
    return length >= 1;
}
