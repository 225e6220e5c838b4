#include "support/test_line_layout.h"

#include "document/objects/format_state.h"
#include "document/objects/object_list.h"

bool CTestLineLayout::IsParagraphEnd(const CPositionPath* end) const {
    return !end || (!end->GetDeeper() && end->GetIndex() >= m_root.GetChildCount());
}

bool CTestLineLayout::LayoutLine(int n, CLine& next) {
    CLine& line = m_lines[static_cast<size_t>(n)];
    m_line.Reset();
    m_line.lineLimit = m_width;
    CLineBreakContext context{0, m_state, m_line, line.penaltyBefore, line.penaltyAfter, m_paragraph};
    m_root.BreakLine(context, m_root.GetMode(), line.start.get(), next.start);
    next.penaltyBefore = context.penaltyBefore;
    next.penaltyAfter = context.penaltyAfter;
    line.box = m_line.lineBox;
    return !IsParagraphEnd(next.start.get());
}

int CTestLineLayout::LayoutAll() {
    m_lines.clear();
    m_lines.resize(1);
    m_lines[0].start = std::make_unique<CPositionPath>(&m_root, 0);
    for (int n = 0;; ++n) {
        CLine next;
        if (!LayoutLine(n, next))
            return GetLineCount();
        m_lines.push_back(std::move(next));
    }
}

int CTestLineLayout::RelayoutFrom(int n) {
    int laidOut = 0;
    for (;; ++n) {
        CLine line;
        const bool more = LayoutLine(n, line);
        ++laidOut;
        const size_t next = static_cast<size_t>(n) + 1;
        if (!more) {
            m_lines.resize(next);
            return laidOut;
        }
        // A line that ends where a line started before leaves the lines from there on as they were.
        for (size_t k = next; k < m_lines.size(); ++k) {
            if (m_lines[k].start->IsEqual(*line.start)) {
                m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(next),
                              m_lines.begin() + static_cast<std::ptrdiff_t>(k));
                return laidOut;
            }
            if (m_lines[k].start->IsAfter(*line.start))
                break;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(next), std::move(line));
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
    int32_t remaining = GetBox(n).width;
    m_root.Draw(m_state, position, &GetStart(n), skip, remaining);
    return position.x;
}
