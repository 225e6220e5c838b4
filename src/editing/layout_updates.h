#pragma once

class CEditRange;
class CFormatState;

// What an edit range asks of the layout manager of its view: the format state the paragraph edits work with, the
// redraw of what an edit changed, and bringing a range into view.
class CLayoutUpdates {
public:
    virtual ~CLayoutUpdates() = default;

    // Null when the view formats nothing (the paragraph edits then work without one).
    virtual CFormatState* GetFormatState() = 0;
    // Lays out and redraws from start to end: `report` is the edit's change report (0 redraws nothing; bit 0x4000
    // brings the rebuild range, or else the end, into view), `extent` 2 when the stretch was extended over an
    // environment; `rebuild` is where the caret's line is rebuilt, or null.
    virtual void UpdateAfterEdit(const CEditRange& start, const CEditRange& end, int report, int extent,
                                 const CEditRange* rebuild) = 0;
    virtual void EnsureVisible(const CEditRange& range) = 0;

protected:
    CLayoutUpdates() = default;
    CLayoutUpdates(const CLayoutUpdates&) = default;
    CLayoutUpdates& operator=(const CLayoutUpdates&) = default;
};
