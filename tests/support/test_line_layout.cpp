/*
 * Breaks a paragraph into lines and, after a change, breaks again only until the old lines fit. A
 * line holds a key into the paragraph's line-start table; the key of the next line is added before
 * the current line is laid out, since the layout fills it in. A key must leave the table together
 * with its line. LayoutAll has to run before a line is asked for by number.
 */
#include "support/test_line_layout.h"

#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/object_list.h"

const CPositionPath& CTestLineLayout::GetStart(int n) const {
    return *m_starts.Get(m_lines[static_cast<size_t>(n)].start)->GetPath();
}

uint16_t CTestLineLayout::GetStartState(int n) const {
    return m_starts.Get(m_lines[static_cast<size_t>(n)].start)->GetValue();
}

bool CTestLineLayout::LayoutLine(int n, int next) {
    CLineMetrics metrics;
    uint16_t startState = 0;
    bool pageBreak = false;
    const bool more = m_paragraph.LayoutLine(m_lines[static_cast<size_t>(n)].start, m_state, m_width, next, metrics,
                                             startState, pageBreak);
    m_lines[static_cast<size_t>(n)].box = metrics.box;
    return more;
}

int CTestLineLayout::LayoutAll() {
    CLineStartTable& starts = m_starts;
    for (const CLine& line : m_lines)
        starts.Remove(line.start);
    m_lines.assign(1, CLine{starts.Add(0), CBox()});
    starts.Get(m_lines[0].start)->SetPath(std::make_unique<CPositionPath>(m_paragraph.GetContentRoot(), 0));
    for (int n = 0;; ++n) {
        const int next = starts.Add(0);
        if (!LayoutLine(n, next)) {
            // The last line has no successor, so the key added for one is given back.
            starts.Remove(next);
            return GetLineCount();
        }
        m_lines.push_back(CLine{next, CBox()});
    }
}

int CTestLineLayout::RelayoutFrom(int n) {
    CLineStartTable& starts = m_starts;
    const auto erase = [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k)
            starts.Remove(m_lines[k].start);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(last));
    };
    int laidOut = 0;
    for (;; ++n) {
        const int start = starts.Add(0);
        const bool more = LayoutLine(n, start);
        ++laidOut;
        const size_t next = static_cast<size_t>(n) + 1;
        if (!more) {
            starts.Remove(start);
            erase(next, m_lines.size());
            return laidOut;
        }
        // A line that ends where a line started before leaves the lines from there on as they were.
        const CPositionPath& end = *starts.Get(start)->GetPath();
        for (size_t k = next; k < m_lines.size(); ++k) {
            if (GetStart(static_cast<int>(k)).IsEqual(end)) {
                starts.Remove(start);
                erase(next, k);
                return laidOut;
            }
            if (GetStart(static_cast<int>(k)).IsAfter(end))
                break;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(next), CLine{start, CBox()});
    }
}

int CTestLineLayout::LineOfChild(int index) const {
    int found = 0;
    for (int n = 0; n < GetLineCount(); ++n) {
        if (GetStart(n).GetIndex() < index)
            found = n;
    }
    return found;
}

int32_t CTestLineLayout::DrawLine(int n, DevicePoint position) {
    int32_t skip = 0;
    // The width comes from the stored box, so the line must have been laid out first.
    int32_t remaining = GetBox(n).width;
    m_paragraph.GetContentRoot()->Draw(m_state, position, &GetStart(n), skip, remaining);
    return position.x;
}
