/*
 * Finds which line of a block holds a text position, and from that where the caret stands and
 * whether it shows. ContainsPosition walks the lines from m_firstVisible to m_lastVisible, adds up
 * their extents and keeps the hit in m_caretLine, m_caretLineOrigin and m_caretLineValid, a cache
 * that GetPositionPoint shares. GetCaretRect and IsPositionVisible read m_caretLine, so they must
 * call ContainsPosition first and go on only if it succeeds. The position and extent queries at
 * the end leave the cache alone.
 */
#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tex_paragraph.h"

#include <algorithm>

namespace {

// Whether the range stands exactly at the position.
bool IsAt(const CEditRange& range, const CDisplayPosition& position) {
    return range.SamePosition(CEditRange(position));
}

} // namespace

// Adds the found line's offset within the block to origin. On false, origin and the cache stay as
// they were, so m_caretLine may then still name a line from an earlier search.
bool CParaBlock::ContainsPosition(const CEditRange& range, DevicePoint& origin, bool preferPrevious) {
    if (m_caretLineValid) {
        CBlockLine* cached = LineAt(m_caretLine);
        DevicePoint unused;
        // A position the flag gives to the line before is not the cached line's, whatever the cache says.
        const bool givenAway =
            preferPrevious && cached && !cached->IsParagraphStart() && IsAt(range, *cached->GetStartPosition());
        if (cached && !givenAway && cached->ContainsPosition(range, unused, m_across) && cached->IsValid()) {
            origin = {origin.x + m_caretLineOrigin.x, origin.y + m_caretLineOrigin.y};
            return true;
        }
    }
    // Offsets are relative to the block, so a cached one stays usable when the caller passes
    // another origin.
    DevicePoint offset;
    DevicePoint previousOffset;
    for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index) {
        CBlockLine* line = LineAt(index);
        DevicePoint unused;
        if (line->ContainsPosition(range, unused, m_across)) {
            // Stepping back takes off each extent that the walk had added: with lines of 300, an
            // invalid third line at y -600 gives way to the second at -300.
            int found = index;
            // A line whose start the paragraph no longer knows answers for the nearest valid line above it.
            while (found > m_firstVisible && !LineAt(found)->IsValid()) {
                --found;
                const int32_t extent = LineAt(found)->GetExtent(m_across);
                m_across ? offset.x -= extent : offset.y += extent;
            }
            if (preferPrevious && found == index && found > m_firstVisible && !line->IsParagraphStart() &&
                IsAt(range, *line->GetStartPosition())) {
                found = index - 1;
                offset = previousOffset;
            }
            m_caretLine = found;
            m_caretLineOrigin = offset;
            m_caretLineValid = true;
            origin = {origin.x + offset.x, origin.y + offset.y};
            return true;
        }
        previousOffset = offset;
        const int32_t extent = line->GetExtent(m_across);
        // Lines run to the right when m_across is set, otherwise downwards, where y decreases.
        m_across ? offset.x += extent : offset.y -= extent;
    }
    return false;
}

// Each line works on its own copy of point, so a failed try leaves the caller's value unchanged.
bool CParaBlock::GetPositionPoint(CEditRange& range, CFormatState& state, bool across, DevicePoint& point) {
    if (m_caretLineValid) {
        if (CBlockLine* cached = LineAt(m_caretLine)) {
            DevicePoint at{point.x + m_caretLineOrigin.x, point.y + m_caretLineOrigin.y};
            if (cached->GetPositionPoint(range, state, across, at)) {
                point = at;
                return true;
            }
        }
    }
    DevicePoint offset;
    for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index) {
        CBlockLine* line = LineAt(index);
        DevicePoint at{point.x + offset.x, point.y + offset.y};
        if (line->GetPositionPoint(range, state, across, at)) {
            m_caretLine = index;
            m_caretLineOrigin = offset;
            m_caretLineValid = true;
            point = at;
            return true;
        }
        const int32_t extent = line->GetExtent(m_across);
        m_across ? offset.x += extent : offset.y -= extent;
    }
    return false;
}

bool CParaBlock::GetCaretRect(CEditRange& range, CFormatState& state, bool across, DevicePoint& point, CBox& box) {
    DevicePoint origin = point;
    if (!ContainsPosition(range, origin, false)) {
        // A position outside the visible lines moves point past the whole block. The false return
        // below, where the line itself fails, leaves point alone.
        across ? point.x += m_width : point.y -= GetExtent(false);
        return false;
    }
    if (!LineAt(m_caretLine)->GetCaretRect(range, state, across, origin, box))
        return false;
    point = origin;
    return true;
}

uint16_t CParaBlock::GetCaretPlacement(const CEditRange& range, DevicePoint& point, CBox& box) {
    CTexParagraphImpl* paragraph = range.GetParagraph();
    // Without a paragraph the result is 0 and neither point nor box is written.
    return paragraph ? paragraph->GetMarkGeometry(range.GetMark(), point, box) : 0;
}

bool CParaBlock::CanHoldCaret() const {
    return m_firstVisible >= 0 && m_firstVisible < m_lines.GetCount();
}

bool CParaBlock::IsPositionVisible(const CEditRange& range) {
    DevicePoint origin;
    if (!ContainsPosition(range, origin, false))
        return false;
    const int index = m_caretLine;
    // Only the last of several visible lines is measured; a line above it, or a sole line, counts
    // as visible even if partly cut.
    if (index < m_lastVisible || m_firstVisible == m_lastVisible)
        return true;
    DevicePoint point;
    CBox box;
    if (GetCaretPlacement(range, point, box) == PLACEMENT_KNOWN)
        return point.y + box.height > 0;
    // The line's bottom must not lie below the window's. With origin.y -600 and extent 300 the
    // bottom is -900, which passes for a window of 1000 but not for one of 800.
    return origin.y - LineAt(index)->GetExtent(false) >= -WindowHeight();
}

const CDisplayPosition* CParaBlock::GetFirstVisiblePosition(bool atEnd) const {
    // The search may run past m_lastVisible to the paragraph's last line, and gives null if no
    // line can hold the caret.
    for (int index = m_firstVisible; index >= 0 && index < m_lines.GetCount(); ++index) {
        const CBlockLine* line = LineAt(index);
        if (line->CanHoldCaret())
            return atEnd ? line->GetEndPosition() : line->GetStartPosition();
    }
    return nullptr;
}

const CDisplayPosition* CParaBlock::GetLastVisiblePosition(bool includePartial) const {
    if (m_lastVisible < 0)
        return nullptr;
    const int index = !includePartial && m_lastVisible > m_firstVisible ? m_lastVisible - 1 : m_lastVisible;
    return LineAt(index)->GetEndPosition();
}

const CDisplayPosition* CParaBlock::GetStartPosition() const {
    const CBlockLine* line = m_firstVisible >= 0 ? LineAt(m_firstVisible) : nullptr;
    return line ? line->GetStartPosition() : nullptr;
}

const CDisplayPosition* CParaBlock::GetEndPosition() const {
    const CBlockLine* line = m_lastVisible >= 0 ? LineAt(m_lastVisible) : nullptr;
    return line ? line->GetEndPosition() : nullptr;
}

int32_t CParaBlock::GetSingleLineScrollOffset() const {
    // Zero unless exactly one line is visible.
    return m_firstVisible >= 0 && m_firstVisible == m_lastVisible ? LineAt(m_firstVisible)->GetScrollOffset() : 0;
}

int32_t CParaBlock::GetVisibleExtent() const {
    int32_t extent = 0;
    // Starting at 0 at the lowest keeps a negative m_firstVisible from being used as an index.
    for (int index = std::max(m_firstVisible, 0); index <= m_lastVisible; ++index)
        extent += LineAt(index)->GetExtent(false);
    return extent;
}

int32_t CParaBlock::GetHeightAboveFirstVisible() const {
    int32_t height = 0;
    for (int index = 0; index < m_firstVisible; ++index)
        height += LineAt(index)->GetExtent(false);
    return height;
}
