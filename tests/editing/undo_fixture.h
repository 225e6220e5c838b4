#pragma once

#include "edit_range_fixture.h"
#include "quiet_layout.h"

#include "editing/undo_record.h"
#include "foundation/value_pair.h"

#include <string>
#include <vector>

// Undo at a caret of the fixture's table, and what it must give back: every record of "MAIN" as it stands.
class EditRangeUndoFixture : public EditRangeFixture {
protected:
    void TearDown() override {
        m_anchor.reset();
        EditRangeFixture::TearDown();
    }

    CUndoRecord* UndoRecord() { return dynamic_cast<CUndoRecord*>(Cursor().GetUndoRecord()); }
    bool HasUndo() { return Cursor().HasUndoStep(); }
    bool HasUndoCompanion() { return m_content->GetRecordStore()->FindTable("MAIN_undo") != 0; }
    bool Undo(CEditRange& caret) { return caret.Undo(m_anchor, m_layout); }

    // The position text of a range in the paragraph at the place (from 1), at the named mark or the start.
    std::string PositionAt(int place, const char* mark = nullptr) {
        return RangeAt(place, 1, mark)->GetPositionText().GetString();
    }
    std::string PositionAtEnd(int place) {
        const auto range = RangeAt(place);
        range->SetToEdge(false);
        return range->GetPositionText().GetString();
    }
    static std::string PositionOf(const CEditRange& range) { return range.GetPositionText().GetString(); }

    bool Apply(CEditRange& range, CCommandMessage message) { return range.ApplyEdit(message, m_layout); }
    bool ApplyThrough(CEditRange& start, CEditRange& end, CCommandMessage message) {
        return start.ApplyEditThrough(end, message, m_layout);
    }
    static CCommandMessage Code(int code) { return CCommandMessage(code, nullptr); }
    static CCommandMessage Named(int code, const char* name) {
        CCommandMessage message(code, nullptr);
        message.SetString(0, name);
        return message;
    }
    static CCommandMessage Typed(char16_t c) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        return message;
    }

    CQuietLayout m_layout;
    // The controller's other end of the selection, which undo sets or frees.
    std::unique_ptr<CEditRange> m_anchor;
};
