/*
 * Collects the redraws that edits ask for. The ranges are turned into position texts during the
 * call, so a test can compare the entries after the ranges have moved or are gone.
 */
#pragma once

#include "editing/edit_range.h"
#include "editing/layout_updates.h"

#include <string>
#include <vector>

// The layout manager's side of the edits: every redraw asked for, with its ends as position texts.
class CRecordingLayout : public CLayoutUpdates {
public:
    struct Redraw {
        std::string start;
        std::string end;
        int report;
        int extent;
        std::string rebuild;
    };

    CFormatState* GetFormatState() override { return nullptr; }
    void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int extent,
                         const CEditRange* rebuild) override {
        // A missing rebuild range is kept as an empty text.
        m_redraws.push_back({start.GetPositionText().GetString(), end.GetPositionText().GetString(), report, extent,
                             rebuild ? rebuild->GetPositionText().GetString() : ""});
    }
    void EnsureVisible(const CEditRange&) override { ++m_shown; }

    std::vector<Redraw> m_redraws;
    int m_shown = 0;
};
