#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "editing/copy_buffer.h"
#include "editing/document_messages.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/tex_paragraph.h"
#include "foundation/app_services.h"
#include "foundation/atomic_file.h"
#include "foundation/clipboard.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"

namespace {

// Argument 3 of a copy: the low three bits are the mode; this bit asks for the record form inside one paragraph.
constexpr unsigned kModeMask = 7;
constexpr unsigned kRecordForm = 8;
// The modes that hand the buffer back in argument 4; the first of them only does that.
constexpr unsigned kModeIntoMessage = 3;
constexpr unsigned kModeAlsoIntoMessage = 4;
// A file name longer than this in argument 0 is not read: the longest path Linux takes.
constexpr int kMaxPathArgument = 4096;

unsigned CopyMode(const CCommandMessage& message) {
    int value = 0;
    GetMessageValue(message, 3, value);
    return static_cast<unsigned>(value);
}

CCharString FileArgument(const CCommandMessage& message) {
    CCharString path;
    if (message.GetSlotType(0) == CCommandMessage::SLOT_BYTES && message.GetSlotSize(0) <= kMaxPathArgument)
        message.GetString(0, path);
    return path;
}

// Appends the separator and the piece's first `length` bytes from `piece`.
void AppendPiece(CByteBuffer& buffer, const CByteBuffer& piece, uint32_t length, uint32_t& used) {
    buffer.Reserve(used + copy_buffer::kSeparatorLength + length + 1027);
    buffer.SetLength(used);
    buffer.Append(copy_buffer::kSeparator, static_cast<int>(copy_buffer::kSeparatorLength));
    buffer.Append(piece.GetData(), static_cast<int>(length));
    used = buffer.GetLength();
}

} // namespace

int CEditRange::CopyPiece(int type, int first, int second, CTexParagraphImpl* paragraph, CParaCursor& cursor,
                          CByteBuffer& buffer, uint32_t& used) {
    if (type == PIECE_NONE)
        return PIECE_STOP;
    if (type != PIECE_WHOLE && type != PIECE_PART)
        return PIECE_ADDED;
    CByteBuffer piece;
    const uint32_t length = type == PIECE_WHOLE ? cursor.GetRecordText(piece) : cursor.GetRecordHeader(piece);
    if (length == 0 || length >= copy_buffer::kLimit || length > piece.GetLength())
        return PIECE_STOP;
    if (!copy_buffer::Fits(used, length)) {
        ShowMessage(MessageServiceOf(cursor), MSG_INFO, MSG_COPY_TOO_LONG);
        return PIECE_FULL;
    }
    const uint32_t before = used;
    AppendPiece(buffer, piece, length, used);
    if (type == PIECE_WHOLE)
        return PIECE_ADDED;
    // The marked stretch behind the header, under the same limit; a piece that does not fit goes whole.
    bool done = false;
    const uint16_t stretch = paragraph ? paragraph->CopyRangeText(first, second, done, buffer, used) : 0;
    if (stretch >= copy_buffer::kLimit || static_cast<uint64_t>(used) + stretch >= copy_buffer::kLimit) {
        buffer.SetLength(before);
        used = before;
        ShowMessage(MessageServiceOf(cursor), MSG_INFO, MSG_COPY_TOO_LONG);
        return PIECE_FULL;
    }
    used += stretch;
    buffer.SetLength(used);
    return PIECE_ADDED;
}

bool CEditRange::CopySelection(CEditRange& end, CCommandMessage& message) {
    const unsigned mode = CopyMode(message);
    CByteBuffer buffer(1024);
    uint32_t used = 0;
    if (m_paragraph == end.m_paragraph) {
        if (mode & kRecordForm) {
            if (CopyPiece(PIECE_PART, m_mark, end.m_mark, m_paragraph, *m_cursor, buffer, used) != PIECE_ADDED)
                return true;
        } else {
            bool done = false;
            const uint16_t length = m_paragraph->CopyRangeText(m_mark, end.m_mark, done, buffer, 0);
            if (length >= copy_buffer::kLimit) {
                // Too long: nothing is copied and the clipboard keeps what it held.
                ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_COPY_TOO_LONG);
                return true;
            }
            used = length;
        }
    } else {
        // The first paragraph from the start mark, every paragraph between whole, the last up to the end mark. A
        // piece that does not fit ends the copy with what was collected; one that stops it ends it without output.
        const int firstEnd = m_paragraph->GetMark(m_mark);
        m_paragraph->SetMarkToEdge(firstEnd, false);
        int result = CopyPiece(PIECE_PART, m_mark, firstEnd, m_paragraph, *m_cursor, buffer, used);
        m_paragraph->ReleaseMark(firstEnd);
        CParaCursor between(*m_cursor);
        while (result == PIECE_ADDED && between.MoveNext() && !between.IsSame(end))
            result = CopyPiece(PIECE_WHOLE, 0, 0, nullptr, between, buffer, used);
        if (result == PIECE_ADDED) {
            const int lastStart = end.m_paragraph->NewMark();
            end.m_paragraph->SetMarkToEdge(lastStart, true);
            result = CopyPiece(PIECE_PART, lastStart, end.m_mark, end.m_paragraph, *end.m_cursor, buffer, used);
            end.m_paragraph->ReleaseMark(lastStart);
        }
        if (result == PIECE_STOP)
            return true;
    }
    OutputCopy(&end, buffer, used, message);
    return true;
}

bool CEditRange::CopyAtCaret(CCommandMessage& message, CFormatState* state) {
    const LayoutKey view = state ? state->GetView() : nullptr;
    if (!FileArgument(message).IsEmpty())
        return false;
    // A frame selected by a click copies as a selection of it alone does, its pictures with it.
    const CDocObject* frame = m_paragraph->SelectedFrameAt(m_mark, view);
    if (!frame)
        return false;
    CEditRange after(*this);
    if (after.StepForward(state) && m_paragraph->SingleObjectBetween(m_mark, after.m_mark) == frame)
        return CopySelection(after, message);
    CEditRange before(*this);
    return before.StepBack(state) && m_paragraph->SingleObjectBetween(before.m_mark, m_mark) == frame &&
           before.CopySelection(*this, message);
}

void CEditRange::OutputCopy(const CEditRange* end, const CByteBuffer& copied, uint32_t length,
                            CCommandMessage& message) {
    // What leaves the document names its pictures by path, which any document can take.
    CByteBuffer buffer;
    if (length)
        buffer.Append(copied.GetData(), static_cast<int>(length));
    if (CDocContent* content = m_cursor ? m_cursor->GetContent() : nullptr;
        content && content->ExportPicturesForCopy(buffer)) {
        length = buffer.GetLength();
        if (length >= copy_buffer::kLimit) {
            ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_COPY_TOO_LONG);
            return;
        }
    }
    const unsigned mode = CopyMode(message) & kModeMask;
    if (mode == kModeIntoMessage || mode == kModeAlsoIntoMessage)
        message.SetBytes(4, buffer.GetData(), static_cast<int>(std::min<uint32_t>(length, UINT16_MAX)));
    if (mode == kModeIntoMessage)
        return;
    const CCharString path = FileArgument(message);
    if (!path.IsEmpty()) {
        // Written whole to a temporary file first, so that a failed copy leaves the file as it was.
        if (length && !ReplaceFileContents(path, buffer.GetData(), length, 0666))
            ShowMessage(MessageServiceOf(m_paragraph), MSG_WARNING, MSG_COPY_NOT_WRITTEN, path.GetString());
        return;
    }
    CClipboard* clipboard = ClipboardOf(AppServicesOf(m_paragraph));
    if (!clipboard || !clipboard->Open())
        return;
    clipboard->PutMaterial(buffer, length);
    // The picture of an object selected alone, at a caret or inside one paragraph.
    if (!end || end->m_paragraph == m_paragraph) {
        const int second = end ? end->m_mark : 0;
        if (const int16_t value = m_paragraph->QueryObjectAtMark(m_mark, second))
            m_paragraph->QueryObjectRange(m_mark, second, value);
    }
    clipboard->Close();
}
