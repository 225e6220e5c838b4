/*
 * Wraps a document content and one of its handles, so that callers can move, read, edit and undo
 * by paragraph without handling the number themselves. Nearly every method tests the content
 * pointer and then forwards; the content does the work. The cursor adds its own editor or style
 * table where a request needs them. Without a content the requests answer false, 0 or null. The
 * cursor owns nothing but the handle, which the destructor releases.
 */
#pragma once

#include "storage/doc_content.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CDocStyleTable;
class CEditController;
class CParagraph;
class CUndoStepRecord;

// A paragraph cursor: a small value standing on one paragraph record of an editor's table. Every request goes, with
// the cursor's paragraph handle, to the document content; a cursor without a handle (its editor has no table)
// fails every request without effect.
class CParaCursor {
public:
    // Belongs to no content, so the requests below fail until another cursor is assigned to it.
    CParaCursor() = default;
    CParaCursor(CDocContent* content, CEditController* editor, CDocStyleTable* styles);
    CParaCursor(const CParaCursor& other);
    CParaCursor& operator=(const CParaCursor& other);
    ~CParaCursor() { Release(); }

    // Gives up the handle but keeps the content pointer, so later requests still reach the
    // content, with handle 0.
    void Release();
    // A content pointer alone is not enough, since the handle can be 0; the content judges the
    // handle.
    bool IsValid() const { return m_content && m_content->IsValidHandle(m_handle); }
    int GetHandle() const { return m_handle; }
    CDocContent* GetContent() const { return m_content; }
    CEditController* GetEditor() const { return m_editor; }
    CDocStyleTable* GetStyles() const { return m_styles; }
    // The cursor's position as a record reference; null without a handle.
    const CRecordRef* GetReference() const { return m_content ? m_content->GetReference(m_handle) : nullptr; }

    // The position is kept by the content under the handle, which is why a copied cursor needs a
    // handle of its own to move independently.
    bool MoveFirst() { return m_content && m_content->Move(m_handle, CRecordTable::MOVE_FIRST); }
    bool MoveLast() { return m_content && m_content->Move(m_handle, CRecordTable::MOVE_LAST); }
    bool MoveNext() { return m_content && m_content->Move(m_handle, CRecordTable::MOVE_NEXT); }
    bool MovePrevious() { return m_content && m_content->Move(m_handle, CRecordTable::MOVE_PREVIOUS); }
    // Relative: count steps forward or back; absolute: to the first record, then count - 1 steps forward. Stops at
    // the first step that fails.
    bool MoveBy(bool relative, int count, bool forward) {
        return m_content && m_content->MoveBy(m_handle, relative, count, forward);
    }

    // The record's paragraph, loaded on first use, with one use more; null for a record that is not "texpara".
    CParagraph* GetParagraph() { return m_content ? m_content->GetParagraph(m_handle, m_styles) : nullptr; }
    bool IsLoaded() const { return m_content && m_content->IsLoaded(m_handle); }
    bool ReleaseParagraph() { return m_content && m_content->ReleaseParagraph(m_handle); }
    bool CloseParagraph() { return m_content && m_content->CloseParagraph(m_handle); }
    bool SetToParagraph(const CParagraph* paragraph) {
        return m_content && m_content->SetToParagraph(m_handle, paragraph);
    }
    // A cursor without a content also answers 0, so the result alone does not tell that case from
    // a 0 given by the content. The same holds for GetRecordHeader.
    uint32_t GetRecordText(CByteBuffer& buffer) { return m_content ? m_content->GetRecordText(m_handle, buffer) : 0; }
    uint16_t GetRecordHeader(CByteBuffer& buffer) {
        return m_content ? m_content->GetRecordHeader(m_handle, buffer) : 0;
    }
    bool ReplaceRecordHeader(const CByteBuffer& header) {
        return m_content && m_content->ReplaceRecordHeader(m_handle, header);
    }
    // The style table is the caller's, not m_styles, while the editor is the cursor's own.
    bool InsertParagraphRecord(int kind, CDocStyleTable* styles) {
        return m_content && m_content->InsertParagraphRecord(m_handle, m_editor, kind, styles);
    }
    bool InsertRecordText(CByteBuffer& buffer, CDocStyleTable* styles, bool registerHeading = false,
                          bool shortKey = false) {
        // The content takes the two flags in the opposite order, with the styles between them. As
        // both are bool, swapping them here would still compile.
        return m_content && m_content->InsertRecordText(m_handle, m_editor, buffer, shortKey, styles, registerHeading);
    }
    int DeleteParagraph(CParagraph* paragraph) {
        return m_content ? m_content->DeleteParagraph(m_handle, paragraph) : 0;
    }
    bool DeleteAndMove(bool forward) { return m_content && m_content->DeleteAndMove(m_handle, forward); }
    bool GotoKey(const char* key, bool withOld = true) {
        return m_content && m_content->GotoKey(m_handle, key, m_styles, withOld);
    }
    // Both parameters are non-const references, so the call can change the caller's text pointer
    // and remaining count.
    bool GotoRefText(const char*& text, uint32_t& remaining) {
        return m_content && m_content->GotoRefText(m_handle, text, remaining);
    }
    bool GotoOutline(int how, int index) { return m_content && m_content->GotoOutline(m_handle, how, index, m_styles); }
    bool GetOrdinal(int& ordinal, int& count) { return m_content && m_content->GetOrdinal(m_handle, ordinal, count); }
    bool GetOutlineEntryText(CDocStyleTable* styles, CCharString& heading, CByteBuffer& reference, bool withHeading) {
        return m_content && m_content->GetOutlineEntryText(m_handle, styles, heading, reference, withHeading);
    }
    bool GetRefText(CCharString& text) const { return m_content && m_content->GetRefText(m_handle, text); }
    bool SetFromRefText(const char* text) { return m_content && m_content->SetFromRefText(m_handle, text); }
    bool IsAtOrBefore(const CParaCursor& other) const;
    bool IsAfter(const CParaCursor& other) const;
    // Whether the range's cursor stands on this cursor's record.
    bool IsSame(const CRegisteredRange& range) const;
    // No handle goes along, so an operation concerns the content as a whole and not this cursor's
    // paragraph. EndOperation works the same way.
    bool BeginOperation(int code) { return m_content && m_content->BeginOperation(code); }
    bool EndOperation(int code) { return m_content && m_content->EndOperation(code); }
    bool SetModified() { return m_content && m_content->SetModified(m_handle); }

    // Undo steps of the cursor's table.
    bool BeginUndoStep(std::unique_ptr<CUndoStepRecord> record, const CParaCursor* first, const CParaCursor* last,
                       CParagraphChangeList* changes = nullptr);
    // Only tests whether the content has a step for this handle; GetUndoRecord gives access to the
    // record.
    bool HasUndoStep() const { return m_content && m_content->GetUndoStep(m_handle); }
    bool HoldUndoStep(bool held) { return m_content && m_content->HoldUndoStep(m_handle, held); }
    CUndoStepRecord* GetUndoRecord() const { return m_content ? m_content->GetUndoRecord(m_handle) : nullptr; }
    bool DiscardUndoStep() { return m_content && m_content->DiscardUndoStep(m_handle); }
    bool RestoreUndoStep() { return m_content && m_content->RestoreUndoStep(m_handle, m_styles); }

    bool UpdateInputState(CInputState& input) {
        return m_content && m_content->UpdateInputState(m_handle, input, m_styles);
    }

    // The flags are passed by reference, so the call can hand a result back through them besides
    // its return value.
    bool NotifyParagraphs(int code, int& flags) {
        return m_content && m_content->NotifyParagraphs(m_handle, code, flags);
    }

    // Ranges are registered in the content's shared list under this cursor's editor, so cursors of
    // one content see the same list.
    bool AddRange(CRegisteredRange* range) { return m_content && m_content->GetRangeList().Add(range, m_editor); }
    bool RemoveRange(CRegisteredRange* range) { return m_content && m_content->GetRangeList().Remove(range); }
    CRangeList* GetRangeList() const { return m_content ? &m_content->GetRangeList() : nullptr; }
    // The two ranges come first here but last in RebindRanges, where the moved list and the
    // changes lead.
    bool UpdateRanges(CRegisteredRange* first, CRegisteredRange* second, CRangeList* moved,
                      CParagraphChangeList* changes) {
        return m_content && m_content->UpdateRanges(first, second, moved, changes);
    }
    void RebindRanges(CRangeList* moved, CParagraphChangeList* changes, CRegisteredRange* first,
                      CRegisteredRange* second) {
        // With no return value, a cursor without a content skips the request unnoticed by the
        // caller.
        if (m_content)
            m_content->RebindRanges(moved, changes, first, second);
    }
    // Concerns the paragraph cache of the whole content, not just the paragraph under this cursor.
    int TrimCache() { return m_content ? m_content->TrimParagraphCache() : 0; }

private:
    // Not owned. It must outlive a cursor that holds a handle, because the destructor calls into
    // it.
    CDocContent* m_content = nullptr;
    // Not owned; passed along by requests that take no style table from the caller, such as
    // GetParagraph and GotoKey.
    CDocStyleTable* m_styles = nullptr;
    // Owned, with 0 for none. Copying the bare number into another cursor would release it twice,
    // so copies go through DuplicateHandle.
    int m_handle = 0;
    // Not owned; used to open the handle and passed on when records are inserted or ranges added.
    CEditController* m_editor = nullptr;
};
