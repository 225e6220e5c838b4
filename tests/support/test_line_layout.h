#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/position_path.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFormatState;
class CObjectList;
class CTexParagraph;

// The paragraph layout of layout tests and benchmarks, as the editing engine drives it: one BreakLine per line, each
// line starting where the one before ended. It keeps every line's start path, box and the penalties carried into it.
class CTestLineLayout {
public:
    CTestLineLayout(CObjectList& root, CFormatState& state, int32_t width, CTexParagraph* paragraph = nullptr)
        : m_root(root), m_state(state), m_width(width), m_paragraph(paragraph) {}

    // Lays out every line; the number of lines.
    int LayoutAll();
    // Lays the lines out again from line n until one ends where it ended before (the lines after it are as they
    // were); the number of lines laid out.
    int RelayoutFrom(int n);
    // The line holding the root's child `index` (the last line whose start lies before it).
    int LineOfChild(int index) const;
    // Draws line n from x at the baseline y; the x after it.
    int32_t DrawLine(int n, DevicePoint position);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Where line n starts: a path at the root (index 0 for the first line).
    const CPositionPath& GetStart(int n) const { return *m_lines[static_cast<size_t>(n)].start; }
    const CBox& GetBox(int n) const { return m_lines[static_cast<size_t>(n)].box; }
    // The state the last line laid out left (its glue, flags and widths).
    const CLineSpacingState& GetLastState() const { return m_line; }

private:
    struct CLine {
        std::unique_ptr<CPositionPath> start;
        CBox box;
        int16_t penaltyBefore = 0;
        int16_t penaltyAfter = 0;
    };

    // Lays out line n from its start into its box; `next` receives where the next line starts and the penalties
    // carried into it. False after the last line.
    bool LayoutLine(int n, CLine& next);
    bool IsParagraphEnd(const CPositionPath* end) const;

    CObjectList& m_root;
    CFormatState& m_state;
    int32_t m_width;
    CTexParagraph* m_paragraph;
    CLineSpacingState m_line;
    std::vector<CLine> m_lines;
};
