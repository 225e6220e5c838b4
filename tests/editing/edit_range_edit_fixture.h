#pragma once

#include "edit_range_fixture.h"

#include "editing/layout_updates.h"
#include "editing/undo_record.h"

#include <string>
#include <vector>

// The layout manager's side of the edits: every redraw asked for, with its ends as position texts, and every range
// brought into view.
class CRecordingLayout : public CLayoutUpdates {
public:
    struct Redraw {
        std::string start;
        std::string end;
        int report;
        int extent;
        std::string rebuild;
    };

    CFormatState* GetFormatState() override { return m_state; }
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int extent,
                         const CEditRange* rebuild) override {
        m_redraws.push_back({start.GetPositionText().GetString(), end.GetPositionText().GetString(), report, extent,
                             rebuild ? rebuild->GetPositionText().GetString() : ""});
    }
    void EnsureVisible(const CEditRange& range) override { m_shown.push_back(range.GetPositionText().GetString()); }

    CFormatState* m_state = nullptr;
    std::vector<Redraw> m_redraws;
    std::vector<std::string> m_shown;
};

// Edits through ranges of the fixture's document, read back through its records and its undo step.
class EditRangeEditFixture : public EditRangeFixture {
protected:
    // The body of the paragraph at the place (from 1), as written.
    std::string Body(int place) {
        CParaCursor cursor = CursorAt(place);
        CCharString text;
        m_content->GetPlainText(*cursor.GetReference(), text, true);
        return text.GetString();
    }
    const CUndoRecord* Undo() {
        CParaCursor cursor = Cursor();
        return dynamic_cast<const CUndoRecord*>(cursor.GetUndoRecord());
    }
    bool HasUndo() { return Cursor().HasUndoStep(); }
    // A range at the start (or end) of the paragraph at the place.
    std::unique_ptr<CEditRange> EdgeAt(int place, bool atStart) {
        auto range = RangeAt(place);
        range->SetToEdge(atStart);
        return range;
    }
    bool Apply(CEditRange& range, int code) {
        CCommandMessage message(code, nullptr);
        return range.ApplyEdit(message, m_layout);
    }
    static std::string Position(const CEditRange& range) { return range.GetPositionText().GetString(); }

    CRecordingLayout m_layout;
};
