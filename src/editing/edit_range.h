#pragma once

#include "editing/mark_fixup.h"
#include "storage/para_cursor.h"
#include "storage/registered_range.h"

#include <memory>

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

    std::unique_ptr<CParaCursor> m_cursor;
    CTexParagraphImpl* m_paragraph = nullptr;
    int m_mark = 0;
    int m_editorId = 0;
    std::unique_ptr<CSavedMarkState> m_markState;
};
