#pragma once

// What the main frame asks of the active view when an outside test tool asks where the caret is. The view layer's
// document view implements it beside its other interfaces.
class CCaretReportSource {
public:
    // The caret's x and its bottom and top y, in the view's device pixels.
    struct Geometry {
        int m_x = 0;
        int m_bottom = 0;
        int m_top = 0;
    };

    CCaretReportSource() = default;
    CCaretReportSource(const CCaretReportSource&) = delete;
    CCaretReportSource& operator=(const CCaretReportSource&) = delete;
    virtual ~CCaretReportSource() = default;

    virtual Geometry GetDeviceCaret() const = 0;
};
