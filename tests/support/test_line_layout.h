#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/position_path.h"
#include "support/test_tex_paragraph.h"

#include <cstdint>
#include <vector>

class CFormatState;
class CObjectList;

// The paragraph layout of layout tests and benchmarks, as the editing engine drives it: the paragraph lays out one
// line per line start (CParagraph::LayoutLine), each line starting where the one before ended. It keeps every line's
// start and box.
class CTestLineLayout {
public:
    CTestLineLayout(CObjectList& root, CFormatState& state, int32_t width)
        : m_paragraph(&root), m_starts(m_paragraph.GetLineStarts()), m_state(state), m_width(width) {}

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
    const CPositionPath& GetStart(int n) const;
    const CBox& GetBox(int n) const { return m_lines[static_cast<size_t>(n)].box; }
    // The state of line n's start (CLineStart: after a forced break).
    uint16_t GetStartState(int n) const;

private:
    struct CLine {
        int start = 0;
        CBox box;
    };

    // Lays out line n into its box; `next` receives the line start of the next line. False after the last line.
    bool LayoutLine(int n, int next);

    CTestTexParagraph m_paragraph;
    CLineStartTable& m_starts;
    CFormatState& m_state;
    int32_t m_width;
    std::vector<CLine> m_lines;
};
