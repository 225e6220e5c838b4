#pragma once

#include "editing/mark_fixup.h"
#include "foundation/char_string.h"
#include "storage/para_cursor.h"
#include "storage/registered_range.h"

#include <memory>

class CCommandMessage;
class CFormatState;
class CLayoutUpdates;
class CTexParagraphImpl;

// One position in an open document as the editing engine holds it: a paragraph record (through the range's own
// paragraph cursor), the loaded paragraph of that record, and a mark inside it. A bound range is registered with
// its document's content, so that structural edits through one range can move the others; it owns its cursor and
// its mark, never the paragraph.
class CEditRange : public CRegisteredRange {
public:
    CEditRange() = default;
    // Bound to the paragraph with a new mark at its start.
    CEditRange(const CParaCursor* cursor, CTexParagraphImpl* paragraph, int editorId);
    // The same cursor, paragraph and editor, with a copy of the other's mark.
    CEditRange(const CEditRange& other);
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

    // Edits at the range (edit_range_apply.cpp, edit_range_split.cpp): whether the message was handled. The
    // layout manager gets the redraw of what changed.
    bool ApplyEdit(CCommandMessage& message, CLayoutUpdates& layout);
    // Splits the paragraph at the mark; with `force` even at the very start of a paragraph whose tag does not ask
    // for it.
    bool Split(CCommandMessage& message, CLayoutUpdates& layout, bool force);
    // The edit of the stretch from this range to the end range (edit_range_through.cpp); afterwards the end range
    // stands at this one for the deletions.
    bool ApplyEditThrough(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout);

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

    // The codes of ApplyEdit with steps of their own.
    bool DeleteAtCaret(CCommandMessage& message, CLayoutUpdates& layout, int& report, int& extentKind);
    bool AppendParagraph(CLayoutUpdates& layout, int& report);
    bool InsertAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    bool ChangeTagAtCaret(CCommandMessage& message, CLayoutUpdates& layout);
    bool MoveToParagraph(CCommandMessage& message);
    // The split of Split that the paragraph's objects did not take: a new record after the paragraph receives
    // what follows the mark, and the change is noted for the registered ranges.
    bool SplitParagraph(CCommandMessage& message, CLayoutUpdates& layout, bool force, CParagraphChangeList& changes);
    // The deletion across paragraphs of ApplyEditThrough: the first paragraph's tail and the last's head go, the
    // paragraphs between go whole into the undo step, and the last is merged into the first.
    bool DeleteAcrossParagraphs(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout, int& report);

    std::unique_ptr<CParaCursor> m_cursor;
    CTexParagraphImpl* m_paragraph = nullptr;
    int m_mark = 0;
    int m_editorId = 0;
    std::unique_ptr<CSavedMarkState> m_markState;
};
