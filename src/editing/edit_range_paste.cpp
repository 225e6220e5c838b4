/*
 * Fetches paste material and inserts it at the caret, with redraw and undo. The command message
 * selects the source: a file, the clipboard, text or bytes carried in the message, or a file read
 * through a style filter, which goes to InsertFile instead of a buffer. The message also carries
 * the start range and the change report between PasteAtCaret and the insertion. The caret's state
 * from before the insertion is kept, because afterwards it decides whether an undo step can be
 * offered. CanPaste only asks the clipboard whether a suitable format is there.
 */
#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/paste_source.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "editing/undo_span.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/clipboard.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/path_name.h"
#include "foundation/tex_char_output.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

int PasteSource(const CCommandMessage& message) {
    int source = CEditRange::PASTE_FILE_OR_CLIPBOARD;
    GetMessageValue(message, 3, source);
    return source;
}

// Unicode text from the clipboard as the paragraph reads it: ASCII as it stands, like plain text, every other
// character as its markup. A trailing odd byte is dropped.
void UnicodeToMarkup(const CByteBuffer& units, CByteBuffer& text) {
    text.SetLength(0);
    // Whole units only: 5 bytes give 2 units and the fifth byte is never read.
    const uint32_t count = units.GetLength() / sizeof(char16_t);
    for (uint32_t i = 0; i < count; ++i) {
        char16_t c = 0;
        // Copied rather than cast, because the byte buffer need not be aligned for 16-bit units.
        std::memcpy(&c, units.GetData() + i * sizeof(char16_t), sizeof c);
        if (c < 0x80) {
            text.AppendByte(static_cast<unsigned char>(c));
            continue;
        }
        CCharString markup;
        TexCharToMarkup(c, markup);
        text.Append(markup.GetString(), markup.GetLength());
    }
}

// The clipboard's text in the format asked for, or the first there of the own format, Unicode text and plain text.
bool ReadClipboard(CCommandMessage& message, CClipboard* clipboard, CByteBuffer& material) {
    if (!clipboard || !clipboard->Open())
        return false;
    int format = 0;
    // A format named in argument 10 is taken without looking for others; the search below runs
    // only when none is given, and its order is the order of preference.
    if (!GetMessageValue(message, 10, format)) {
        for (const int candidate : {CClipboard::FORMAT_OWN, CClipboard::FORMAT_UNICODE, CClipboard::FORMAT_TEXT}) {
            if (clipboard->IsFormatAvailable(candidate)) {
                format = candidate;
                break;
            }
        }
    }
    CByteBuffer read;
    // Format 0 means nothing suitable was found, and no read is tried. The clipboard is closed
    // before the outcome is checked, so a failed read does not leave it open.
    const bool done = format && clipboard->ReadText(format, read, false);
    clipboard->Close();
    if (!done)
        return false;
    // Set once the clipboard has been read, even if the material then turns out empty and the
    // paste fails.
    message.SetUnsigned(8, 1);
    if (format == CClipboard::FORMAT_UNICODE)
        UnicodeToMarkup(read, material);
    else
        material.Assign(read);
    return material.GetLength() != 0;
}

bool ReadWholeFile(const CCharString& path, CByteBuffer& material) {
    std::ifstream file(path.GetString(), std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    material.Put(bytes.data(), static_cast<int>(bytes.size()), CByteBuffer::PUT_REPLACE);
    // Comparing the lengths makes a buffer that did not take all the bytes count as a failed read.
    return material.GetLength() == bytes.size();
}

} // namespace

bool ReadPasteSource(CCommandMessage& message, CClipboard* clipboard, CByteBuffer& material) {
    CCharString text;
    switch (PasteSource(message)) {
    case CEditRange::PASTE_FILE_OR_CLIPBOARD:
        // A named file that cannot be read fails the paste; the clipboard is tried only when no
        // name is given.
        if (message.GetString(0, text) && !text.IsEmpty())
            return ReadWholeFile(text, material);
        return ReadClipboard(message, clipboard, material);
    case CEditRange::PASTE_TEXT:
        if (!message.GetString(4, text))
            return false;
        material.Assign(text.GetString());
        return true;
    case CEditRange::PASTE_BYTES: {
        int length = 0;
        const int held = message.GetSlotSize(4);
        // A claimed length of 0 passes, but an argument 4 that holds nothing does not. A claim of
        // 10 bytes with 6 held is cut to 6 below.
        if (!GetMessageValue(message, 7, length) || length < 0 || held <= 0)
            return false;
        // Never past what the message holds, whatever length it claims.
        length = std::min(length, held);
        material.Reserve(static_cast<uint32_t>(length));
        material.SetLength(static_cast<uint32_t>(length));
        return message.GetBytes(4, material.GetData(), length);
    }
    default:
        return false;
    }
}

bool CEditRange::PasteAtCaret(CCommandMessage& message, CLayoutUpdates& layout) {
    CByteBuffer material;
    CCharString filteredFile;
    // A filtered file has no material to read here, and ReadPasteSource would refuse its source
    // value, so only its name is checked. Either way a missing source returns before the document
    // is touched.
    const bool filtered = PasteSource(message) == CEditRange::PASTE_FILTERED_FILE;
    if (filtered ? !message.GetString(0, filteredFile) || filteredFile.IsEmpty()
                 : !ReadPasteSource(message, ClipboardOf(AppServicesOf(m_paragraph)), material))
        return false;
    // Read now, because argument 5 is about to be overwritten: it brings the caller's flag in and
    // carries the change report out.
    const bool callerRedraws = HasMessageBit(message, 5, 1);
    int noRecords = 0;
    GetMessageValue(message, 1, noRecords);
    CEditRange* given = nullptr;
    message.GetPointer(6, given);
    CEditRange own(*this);
    CEditRange& start = given ? *given : own;
    // The insertion finds the start range through argument 6. Without one from the caller it gets
    // the local copy, which must be taken out of the message again before this method returns.
    if (!given)
        message.SetPointer(6, &own);
    message.SetInt(5, REPORT_CARET_LINE);
    CFormatState* state = layout.GetFormatState();
    // Pasted records merged into an emptied paragraph give it their format, and so does undo's deletion of them:
    // the step keeps the paragraph's format, which undo sets back.
    auto kept = std::make_unique<CEditMaterial>();
    m_paragraph->GetFormatText(kept->secondText);
    // Pasted content may join what stands at the caret, which deleting the pasted stretch would take too: the span
    // there is kept. (A paste over a selection checks its own step.)
    CUndoSpan span;
    CCharString before;
    // Both are needed only for the check before the undo step, and must be taken while the
    // paragraph still has its old content.
    if (!given) {
        m_paragraph->CaptureUndoSpan(m_mark, m_mark, span);
        before = WrittenLatex(KeywordCatalogOf(AppServicesOf(m_paragraph)), *m_paragraph->GetContentRoot());
    }
    const bool inserted = filtered ? InsertFile(CPathName::FromNative(filteredFile), message, state)
                                   : InsertMaterial(material, message, state, noRecords != 0);
    if (!given)
        message.ClearSlot(6);
    if (!inserted)
        return false;
    int report = 0;
    GetMessageValue(message, 5, report);
    // A caller that redraws itself gets the report in argument 5 and no layout update from here.
    if (!callerRedraws && report) {
        CEditRange end(*this);
        int extent = 0;
        // Only the copy is extended over the environment; this range and the rebuild range stay at
        // the end of the insertion.
        end.ExtendOverEnvironment(extent, 5);
        const CEditRange rebuild(*this);
        layout.UpdateAfterEdit(start, end, report, extent, &rebuild);
    }
    // By now this range stands behind the insertion and the start before it, so their two position
    // texts enclose what undo has to delete.
    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PASTE, std::move(kept), GetPositionText(),
                                                start.GetPositionText());
    // The order of the test matters: with a given start, the span and the earlier text were never
    // filled, and the check that uses them is skipped. If undoing would not give back the earlier
    // text, the step is discarded, but the paste itself stays.
    if (given || InsertionStepGivesBack(start, before, span, *record))
        m_cursor->BeginUndoStep(std::move(record), nullptr, nullptr);
    else
        m_cursor->DiscardUndoStep();
    m_cursor->SetModified();
    return true;
}

bool CEditRange::CanPaste(const CEditRange* other) const {
    CClipboard* clipboard = ClipboardOf(AppServicesOf(m_paragraph));
    if (!clipboard)
        return false;
    // A clipboard that is already open is used as it is and left open; only one opened here is
    // closed below.
    const bool opened = !clipboard->IsOpen() && clipboard->Open();
    // With a second range the accepted formats are narrower: the own format and the two plain text
    // ones.
    const uint32_t mask =
        other ? CClipboard::MASK_OWN | CClipboard::MASK_TEXT | CClipboard::MASK_OEM_TEXT : CClipboard::MASK_ALL;
    const bool available = clipboard->IsOpen() && clipboard->HasAnyOf(mask);
    if (opened)
        clipboard->Close();
    return available;
}
