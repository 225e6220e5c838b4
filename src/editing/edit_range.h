#pragma once

#include "document/objects/device_types.h"
#include "editing/mark_fixup.h"
#include "foundation/char_string.h"
#include "foundation/saved_range.h"
#include "storage/para_cursor.h"
#include "storage/registered_range.h"

#include <memory>

class CByteBuffer;
class CCommandMessage;
class CDisplayPosition;
struct CEditMaterial;
class CFormatState;
class CInputState;
class CLayoutUpdates;
class CParagraphChangeList;
class CPathName;
class CTagHandle;
class CTexParagraphImpl;
class CUndoRecord;
class CUndoSpan;

// One position in an open document as the editing engine holds it: a paragraph record (through the range's own
// paragraph cursor), the loaded paragraph of that record, and a mark inside it. A bound range is registered with
// its document's content, so that structural edits through one range can move the others; it owns its cursor and
// its mark, never the paragraph. A search state keeps the selection to restore as saved ranges.
class CEditRange : public CRegisteredRange, public CSavedRange {
public:
    CEditRange() = default;
    // Bound to the paragraph with a new mark at its start.
    CEditRange(const CParaCursor* cursor, CTexParagraphImpl* paragraph, int editorId);
    // The same cursor, paragraph and editor, with a copy of the other's mark.
    CEditRange(const CEditRange& other);
    // At a line boundary of the display: the position's paragraph and editor, a new mark at its line start
    // (edit_range_lines.cpp).
    explicit CEditRange(const CDisplayPosition& position);
    // Binds like Set with a copy of the other's mark, and takes a copy of its kept mark state.
    CEditRange& operator=(const CEditRange& other);
    ~CEditRange() override;

    // Binds the range: a copy of the cursor stands on the paragraph's record and the range registers itself; the
    // old mark is released and the new one is a copy of the given mark (0: a new mark at the paragraph's start).
    // Without a cursor the range unregisters and is unbound.
    void Set(const CParaCursor* cursor, CTexParagraphImpl* paragraph, int editorId, int mark = 0);
    bool IsBound() const { return m_cursor != nullptr; }
    CParaCursor* GetCursor() const override { return m_cursor.get(); }
    CTexParagraphImpl* GetParagraph() const { return m_paragraph; }
    CParagraph* GetBoundParagraph() const override;
    int GetMark() const { return m_mark; }
    int GetEditorId() const override { return m_editorId; }

    // Order of two ranges of one editor's table: inside a paragraph by their marks, else by their records. Ranges
    // that are unbound or walk different tables are never ordered.
    static bool IsBefore(const CEditRange& a, const CEditRange& b);
    static bool IsAtOrBefore(const CEditRange& a, const CEditRange& b);
    bool IsAtOrBeforeRange(const CRegisteredRange& other) const override;

    // Against the display's line boundaries (edit_range_lines.cpp). A position in another paragraph than the
    // range's is compared by records, and names no line start to the paragraph.
    bool IsAtOrBeforePosition(const CDisplayPosition& position) const;
    bool IsOnLine(const CDisplayPosition& start, const CDisplayPosition* end) const;
    bool IsBeforeLineStart(const CDisplayPosition& position) const;
    // Binds the range to the position's paragraph with a new mark at its start, unless it stands there already.
    void MoveToParagraphOf(const CDisplayPosition& position);
    // The mark to the line's start (stepped into the line to `end` when the start lies before it), the range first
    // moving into the start's paragraph, or into the end's when that is another one. The content's child count.
    int SetToLineStart(const CDisplayPosition& start, const CDisplayPosition* end);

    // Position texts (edit_range_position.cpp): "0x" and four hexadecimal digits giving the length of the record's
    // reference text, that text, then the mark's named text. Setting from one is refused for 6 characters or fewer
    // and for a record that is gone; once the record is found the range stands in its paragraph.
    CCharString GetPositionText() const;
    bool SetFromPositionText(const char* text);

    // Movement (edit_range_position.cpp). To the first (or last) position of the table; whether it has a record.
    bool MoveToDocumentEdge(bool atStart);
    bool IsAtDocumentEdge(bool atStart) const;
    // To the start of the next paragraph (or the end of the previous one); false at the table's edge.
    bool StepParagraph(bool forward);
    bool StepForward(CFormatState* state);
    bool StepBack(CFormatState* state);
    bool SetToEdge(bool atStart);
    bool IsAtEdge(bool atStart) const;
    // Moves forward over the following paragraphs that continue the range's environment, each renumbering its
    // lead-in (kind 1 to 5 says how levels count); `extent` becomes 2 once the run is taken. Whether it moved.
    bool ExtendOverEnvironment(int& extent, int kind);
    // True unless both stand at the same position of one paragraph; SamePosition is its converse within one
    // paragraph (false across paragraphs).
    bool Differs(const CEditRange& other) const;
    bool SamePosition(const CEditRange& other) const { return m_paragraph == other.m_paragraph && !Differs(other); }
    // Where the range lies against the span from start to end: 1 before the start's paragraph, 0x20 after the end's,
    // else as the paragraph places the mark against the ends that stand in it.
    int CompareSpan(const CEditRange& start, const CEditRange& end) const;
    // Whether the table holds one paragraph and that one is empty.
    bool IsTableEmpty(const CFormatState* state) const;

    // What the paragraph answers at the range's mark (edit_range_forwarders.cpp); another range takes part with its
    // mark only when it stands in the same paragraph. Without a paragraph the answer is false (or 0).
    bool StepUp(CFormatState& state);
    bool StepDown(CFormatState& state);
    // The object at the mark keeps a state for the view (it is selected there).
    bool HasViewState(LayoutKey view) const;
    int QueryObject(const CEditRange* other) const;
    bool QueryObjectRange(const CEditRange* other, int value) const;
    int ObjectMessage(LayoutKey view, CCommandMessage& message);
    void DropViewState(LayoutKey view);
    // The pointer handling of the object at the mark, handed the ends of the selection and its anchor: only for a
    // message whose argument 3 is unsigned; argument 7 receives the editor id; an answer that changed the content
    // marks the table modified.
    int PointerMessage(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                       CCommandMessage& message, int& result);
    int PointerAction(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                      CCommandMessage& message, int& result);
    bool IsInSameField(const CEditRange& other) const;
    // The input state at the caret (no end) or over the selection up to the end range: value 3 tells which (0 a
    // caret, 1 a selection in one paragraph, 2 one across paragraphs).
    bool GetInputState(CInputState& input, const CEditRange* end) const;
    // The record's reference text followed by the mark's numeric position text, as code 118 reads it back.
    bool AppendPositionDescription(CByteBuffer& buffer) const;

    // Edits at the range (edit_range_apply.cpp, edit_range_split.cpp): whether the message was handled. The
    // layout manager gets the redraw of what changed.
    bool ApplyEdit(CCommandMessage& message, CLayoutUpdates& layout);
    // Splits the paragraph at the mark; with `force` even at the very start of a paragraph whose tag does not ask
    // for it.
    bool Split(CCommandMessage& message, CLayoutUpdates& layout, bool force);
    // A split leaves no undo step, except one tried again behind what went in where the same message was refused
    // (a split refused at a paragraph's start notes the position in the message): undo takes both back at once.
    void KeepInsertionBeforeSplit(const CCommandMessage& message);
    // The edit of the stretch from this range to the end range (edit_range_through.cpp); afterwards the end range
    // stands at this one for the deletions.
    bool ApplyEditThrough(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout);
    // Argument 3 of a paste: where its material comes from (a file read through the style filter named in argument 4
    // is inserted by InsertFile; bytes are those of argument 4, as many as argument 7 says).
    enum PasteFrom : int { PASTE_FILE_OR_CLIPBOARD = 0, PASTE_TEXT = 1, PASTE_FILTERED_FILE = 2, PASTE_BYTES = 3 };

    // Computing (edit_range_compute.cpp) on the selection from the start to the end range, both in one paragraph:
    // the objects from the second range on hand over the math, a computation of the session writes the engine
    // command, the engine's answer goes at, after or in place of the selection, and the start range ends where the
    // end range ends. A request to the view asks for input the selection does not give. Whether the computation was
    // handled; `report` becomes 1 when the document changed.
    static bool Compute(CEditRange& start, CEditRange& second, CEditRange& end, CCommandMessage& message,
                        CLayoutUpdates& layout, int& report);

    // Copying (edit_range_copy.cpp). A piece of the copy buffer: none (stops), the cursor's whole record, or its
    // header with the stretch between the two marks of the paragraph; answers whether it was added, the buffer was
    // full (after the message that says so) or the copy stops. `used` is the buffer's length.
    enum : int { PIECE_NONE = 1, PIECE_WHOLE = 2, PIECE_PART = 3 };
    enum : int { PIECE_ADDED = 1, PIECE_FULL = 2, PIECE_STOP = 3 };
    static int CopyPiece(int type, int first, int second, CTexParagraphImpl* paragraph, CParaCursor& cursor,
                         CByteBuffer& buffer, uint32_t& used);

    // Inserting material at the range (edit_range_insert.cpp): paragraph records (a buffer that begins with the
    // copy buffer's separator) become paragraphs of the table joined with the text before and after the range,
    // anything else is read by the paragraph, continuing in new paragraphs while material is left. The range ends
    // behind what was inserted; the report goes to argument 5 when the message had one.
    bool InsertMaterial(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state, bool noRecords);
    // The paragraphs of a LaTeX file read through the filter of the style named in argument 4, inserted at the
    // range between the text before and after it; the first joins the text before only when that is empty. The
    // range ends behind them; the report goes to argument 5 when the message had one.
    bool InsertFile(const CPathName& path, CCommandMessage& message, CFormatState* state);
    // Whether the clipboard holds what can be pasted here; with a selection (the other end) only text counts.
    bool CanPaste(const CEditRange* other) const;

    // The find-and-replace and proofing walks (edit_range_find.cpp): code 20 searches (and replaces) from this
    // range, the end range holding the other end of the match, paragraph by paragraph up to the limit, leaving the
    // outcome in the search state of argument 2 (the answer is false); code 21 moves both ranges around the next
    // word that the checker of argument 0 reports before the limit, first putting in the proofing session's
    // replacement when argument 1 is 1, and answers whether it found one.
    bool FindReplace(CEditRange& end, const CEditRange& limit, CCommandMessage& message, CLayoutUpdates& layout);

    // Takes back the last undoable edit of the range's table (edit_range_undo.cpp); called on the caret. The caret
    // goes to the restored place and the anchor, the other end of the selection, is set to the end of a restored
    // stretch or else freed. Whether anything was undone; once the first position of the edit is found the step is
    // used up, whatever follows.
    bool Undo(std::unique_ptr<CEditRange>& anchor, CLayoutUpdates& layout);

    // Across a structural edit between two ranges (edit_range_mark_state.cpp): the mark is kept relative to the
    // edit, as the change's side word says where the range's paragraph lies, and restored once the edit is done;
    // the range first follows its paragraph when the change removed, split or replaced it.
    void SaveMarkState(CParagraphChange* change, const CRegisteredRange& start, const CRegisteredRange& end) override;
    void RestoreMarkState(const CRegisteredRange& start, const CRegisteredRange& end, bool free) override;
    void DropMarkState();
    bool HasMarkState() const { return m_markState != nullptr; }

private:
    // The change of the range's paragraph and its mark's fix-up chain, while a structural edit runs.
    struct CSavedMarkState {
        CParagraphChange* change = nullptr;
        std::unique_ptr<CMarkFixup> fixup;
    };

    // 1 a before b, 2 the same position, 3 after, 0 not ordered.
    static int Order(const CEditRange& a, const CEditRange& b);
    // The paragraph of the cursor's record, loaded; null for a record that holds none of the engine's paragraphs.
    static CTexParagraphImpl* LoadParagraph(CParaCursor& cursor);
    // Rebinds to the cursor's record with a new mark at its start (its end with `atStart` false).
    bool BindTo(const CParaCursor& cursor, bool atStart);
    // The other range's mark when it stands in this range's paragraph, else 0.
    int MarkOf(const CEditRange* other) const;
    int PointerAtMark(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                      CCommandMessage& message, int& result, bool action);

    // The codes of ApplyEdit with steps of their own. A computation at the caret runs on the stretch that the
    // objects there offer; what it inserted is redrawn.
    bool ComputeAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    bool DeleteAtCaret(CCommandMessage& message, CLayoutUpdates& layout, int& report, int& extentKind);
    bool AppendParagraph(CLayoutUpdates& layout, int& report);
    bool InsertAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    // Text from an input method (edit_range_input_text.cpp): each character inserted as if typed; argument 3 may
    // name the range that is to stand before the text afterwards.
    bool InsertInputText(CCommandMessage& message, CLayoutUpdates& layout);
    // The paragraph itself in argument 0, carrying the pending input mode and tagged run of the format state.
    bool HandOverParagraph(CCommandMessage& message, CFormatState* state);
    bool ChangeTagAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    // The tag of the numbered list whose numbered item the previous paragraph is; null when it is none.
    std::unique_ptr<CTagHandle> PreviousListItemTag() const;
    // Moves to the start of the next paragraph when it continues a numbered list (with `anyList`, a list of class
    // 6 too) without a numbered item of its own, and lets it take the message too, its change going to the
    // material when given; false (the range unmoved) otherwise.
    bool CarryIntoNextListItem(CCommandMessage& message, CFormatState* state, bool anyList, CEditMaterial* material);
    bool MoveToParagraph(CCommandMessage& message);
    // To the paragraph whose record holds the named target of argument 0; the paragraph places the mark there.
    bool FollowLink(CCommandMessage& message, CFormatState* state, int& report);
    // The split of Split that the paragraph's objects did not take: a new record after the paragraph receives
    // what follows the mark, and the change is noted for the registered ranges.
    bool SplitParagraph(CCommandMessage& message, CLayoutUpdates& layout, bool force, CParagraphChangeList& changes);
    // The deletion across paragraphs of ApplyEditThrough: the first paragraph's tail and the last's head go, the
    // paragraphs between go whole into the undo step, and the last is merged into the first. An object inserted
    // over the selection (code 10) takes the first paragraph's tail's place.
    bool DeleteAcrossParagraphs(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report);

    // The selection edits other than deletions (edit_range_selection.cpp): whether the code has a road of its own
    // there, and that road; a report left non-zero is redrawn from the start to the end range.
    static bool HasSelectionRoad(int code);
    bool EditSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report);
    // Typed text (code 9) or a paste over the selection: the selection is deleted, the insertion follows, and the
    // deletion's undo step becomes the step of the whole replacement.
    bool ReplaceSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout);
    // Whether the step of what was typed or pasted from `inserted` to this range gives back what stood there: its
    // stretch holds only what went in, or it was made to put back the span captured before (`before` the content
    // the stretch went into; across paragraphs, the paragraph the join made).
    bool InsertionStepGivesBack(CEditRange& inserted, const CCharString& before, const CUndoSpan& span,
                                CUndoRecord& record);
    bool ObjectOverSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report);
    bool TagSelection(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout);
    bool ModeOverSelection(CEditRange& end, CCommandMessage& message, int& report, CFormatState* state);
    // The next (previous) input field from the selection, paragraph by paragraph, wrapping round the table.
    bool FindField(CEditRange& end, CCommandMessage& message, CFormatState* state);

    // The two codes of FindReplace.
    void FindReplacePass(CEditRange& end, const CEditRange& limit, CCommandMessage& message, CLayoutUpdates& layout);
    bool ProofingStep(CEditRange& end, const CEditRange& limit, CCommandMessage& message, CLayoutUpdates& layout);

    // Code 38 over a selection and at a caret, and where the copy goes: argument 4, a file or the clipboard.
    bool CopySelection(CEditRange& end, CCommandMessage& message);
    bool CopyAtCaret(CCommandMessage& message, CFormatState* state);
    void OutputCopy(const CEditRange* end, const CByteBuffer& copied, uint32_t length, CCommandMessage& message);
    // Code 17 at a caret: the material from a file, the clipboard or the message, inserted with an undo step.
    bool PasteAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    // The two roads of InsertMaterial, and the new paragraph that plain material continues in.
    bool InsertPlain(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state, CEditRange* start,
                     int& report);
    bool InsertRecords(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state, CEditRange* start,
                       int& report);
    void SplitForMaterial(CCommandMessage& message);
    // The paragraph split at the mark into a new paragraph after it, the tail, kept loaded; null when the paragraph
    // does not split (no new paragraph is left then).
    CTexParagraphImpl* SplitOffTail(CCommandMessage& message, CParaCursor& tailCursor, CParagraphChangeList& changes);
    // The inserted paragraph at the cursor joined to the text before the mark; the cursor then stands on the
    // range's paragraph.
    void MergeFirstRecord(CParaCursor& last, CCommandMessage& message, CEditRange* start, CParagraphChangeList& changes,
                          int& report);

    std::unique_ptr<CParaCursor> m_cursor;
    CTexParagraphImpl* m_paragraph = nullptr;
    int m_mark = 0;
    int m_editorId = 0;
    std::unique_ptr<CSavedMarkState> m_markState;
};
