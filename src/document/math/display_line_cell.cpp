/*
 * Cuts the content of a display line at up to two alignment points and opens a gap at them. A
 * point is kept as a position path whose index is the number of children before it.
 * MeasureLeftPart finds the first point and must run before MeasureMiddlePart, which finds the
 * second from it; SetAlignmentShift then stores the gap and drops the points that are not wanted.
 * Draw, GetPositionOffset and HitTest rely on these stored points and widths, while writing looks
 * the points up afresh.
 */
#include "document/math/display_line_cell.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/format_state.h"
#include "document/objects/object_matcher.h"
#include "document/objects/object_reader.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/space.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// An opening brace is consumed and answers true; an empty group is consumed and ends the cell.
bool OpensGroup(CTextScanner& scanner, bool& emptyGroup) {
    // An empty group arrives as a single space token of type 9, not as an opening and a closing
    // token, so the caller must not wait for a closing brace after it.
    const uint16_t next = scanner.NextToken();
    CTextToken& token = scanner.Token();
    emptyGroup = next == TOKEN_SPACE && token.m_spaceType == 9;
    if (next != TOKEN_GROUP_OPEN && !emptyGroup)
        return false;
    token.m_consumed = 1;
    return true;
}

} // namespace

bool IsAlignmentTab(const CDocObject* object) {
    return object && object->GetKind() == UBSPACE && object->GetSubtype() == SPACE_ALIGNMENT_TAB;
}

std::unique_ptr<CGridCell> CDisplayLineCell::Clone(CTexParagraph* paragraph) const {
    CDocObject* content = GetContent();
    auto clone = std::make_unique<CDisplayLineCell>(GetAlignment(), content ? content->Clone(paragraph) : nullptr);
    CopySettingsInto(*clone);
    clone->m_plainLine = m_plainLine;
    return clone;
}

int CDisplayLineCell::FindChild(int from, int32_t kind, int atomClass) const {
    CDocObject* content = GetContent();
    if (!content)
        return -1;
    CKindMatcher matcher(
        kind, kind == UBSPACE ? static_cast<int>(SPACE_ALIGNMENT_TAB) : static_cast<int>(CKindMatcher::ANY), atomClass);
    const int count = content->GetChildCount();
    // Children are numbered from 1, and the answer is the number of children before the match. In
    // a, =, b the relation is child 2: a search from 0 answers 1, a search from 2 answers -1.
    for (int i = from + 1; i <= count; ++i) {
        CDocObject* child = content->GetChild(i);
        if (child && matcher.Accept(*child))
            return i - 1;
    }
    return -1;
}

int CDisplayLineCell::FirstPointIndex() const {
    // A tab anywhere wins over a relation that stands earlier: in a, =, b, tab, c the answer is 3,
    // not 1. Without either the answer is 0, the same as for a match on the first child.
    int index = FindChild(0, UBSPACE, CKindMatcher::ANY);
    if (index < 0)
        index = FindChild(0, SPECCHAR, ATOM_REL);
    return index < 0 ? 0 : index;
}

int CDisplayLineCell::SecondPointIndex(int first) const {
    // The search starts behind the child at the first point, or that child would be found again:
    // for a, =, b, =, c with first 1 it starts at child 3 and answers 3. Falling back to first
    // lets a caller detect a missing second point by comparing the indexes. The content must not
    // be null.
    int index = FindChild(first + 1, UBSPACE, CKindMatcher::ANY);
    CDocObject* atPoint = GetContent()->GetChild(first + 1);
    if (index < 0 && atPoint && atPoint->GetKind() == SPECCHAR)
        index = FindChild(first + 1, SPECCHAR, ATOM_REL);
    return index < 0 ? first : index;
}

const CPositionPath* CDisplayLineCell::FindFirstPoint() {
    CDocObject* content = GetContent();
    if (!content) {
        m_firstPoint.reset();
        return nullptr;
    }
    m_firstPoint = std::make_unique<CPositionPath>(content, FirstPointIndex());
    return m_firstPoint.get();
}

const CPositionPath* CDisplayLineCell::FindSecondPoint() {
    CDocObject* content = GetContent();
    if (!m_firstPoint || !content) {
        m_secondPoint.reset();
        return nullptr;
    }
    m_secondPoint = std::make_unique<CPositionPath>(content, SecondPointIndex(m_firstPoint->GetIndex()));
    return m_secondPoint.get();
}

int32_t CDisplayLineCell::MeasureLeftPart(CFormatState& state) {
    auto* record = static_cast<CDisplayLineCellBox*>(GetOrCreateBox(state.GetView()));
    const CPositionPath* point = FindFirstPoint();
    const int32_t width = point ? GetPositionOffset(state, nullptr, point).x : 0;
    if (record)
        record->m_leftWidth = width;
    return width;
}

int32_t CDisplayLineCell::MeasureMiddlePart(CFormatState& state, bool twoPoints) {
    auto* record = static_cast<CDisplayLineCellBox*>(GetOrCreateBox(state.GetView()));
    int32_t width = 0;
    if (!twoPoints) {
        m_secondPoint.reset();
    } else if (const CPositionPath* second = FindSecondPoint()) {
        if (m_firstPoint && second->GetIndex() > m_firstPoint->GetIndex())
            width = GetPositionOffset(state, m_firstPoint.get(), second).x;
    }
    if (record)
        record->m_middleWidth = width;
    return width;
}

void CDisplayLineCell::SetAlignmentShift(LayoutKey key, int32_t left, int32_t middle, int pointCount) {
    if (auto* record = static_cast<CDisplayLineCellBox*>(GetOrCreateBox(key))) {
        record->m_leftRuleExtra = left;
        // The halving rounds toward zero: a middle of 9 gives a gap of 4. It is stored for any
        // point count; dropping points below keeps it from being applied at them.
        record->m_gap = middle / 2;
    }
    if (pointCount < 2)
        m_secondPoint.reset();
    if (pointCount < 1)
        m_firstPoint.reset();
}

int32_t CDisplayLineCell::GetGap(LayoutKey key) const {
    const auto* record = dynamic_cast<const CDisplayLineCellBox*>(FindBox(key));
    return record ? record->m_gap : 0;
}

int32_t CDisplayLineCell::GapsBefore(const CPositionPath* path, int32_t gap) const {
    // The start of the content stands before every point; a position at a point's index, or inside the child
    // before it, lies before the point.
    const int index = path ? path->GetIndex() : 0;
    int32_t gaps = 0;
    // With points at 1 and 3 and a gap of 4, index 1 gives 0, indexes 2 and 3 give 4, and index 4
    // gives 8. A second point equal to the first counts as well, so with both at 1, index 2 gives
    // 8.
    for (const CPositionPath* point : {m_firstPoint.get(), m_secondPoint.get()}) {
        if (point && index > point->GetIndex())
            gaps += gap;
    }
    return gaps;
}

void CDisplayLineCell::Draw(CFormatState& state, DevicePoint position) {
    CDocObject* content = GetContent();
    auto* record = dynamic_cast<CDisplayLineCellBox*>(FindBox(state.GetView()));
    if (!content || !record || !m_firstPoint || content->GetChildCount() == 0) {
        if (m_firstPoint && record)
            position.x += 2 * record->m_gap;
        CGridCell::Draw(state, position);
        return;
    }
    const int32_t width = content->GetCachedWidth(state.GetView());
    const int32_t q = record->m_gap;
    const auto drawPart = [&](const CPositionPath* from, int32_t x, int32_t partWidth) {
        DevicePoint at{position.x + x, position.y};
        int32_t skip = 0;
        int32_t remaining = partWidth;
        content->Draw(state, at, from, skip, remaining);
    };
    drawPart(nullptr, 0, record->m_leftWidth);
    // With a width of 100, a left part of 30, a middle of 20 and a gap of 4, the parts start at 0,
    // 34 and 58 and are 30, 20 and 50 wide. Without a second point the part at 34 takes the
    // remaining 70.
    const int32_t middle = m_secondPoint ? record->m_middleWidth : width - record->m_leftWidth;
    drawPart(m_firstPoint.get(), record->m_leftWidth + q, middle);
    if (m_secondPoint)
        drawPart(m_secondPoint.get(), record->m_leftWidth + record->m_middleWidth + 2 * q,
                 width - record->m_leftWidth - record->m_middleWidth);
}

DevicePoint CDisplayLineCell::GetPositionOffset(CFormatState& state, const CPositionPath* from,
                                                const CPositionPath* to) {
    DevicePoint offset = CGridCell::GetPositionOffset(state, from, to);
    const int32_t q = GetGap(state.GetView());
    // The difference leaves just the gaps between the two positions: one that stands before both
    // cancels out.
    offset.x += GapsBefore(to, q) - GapsBefore(from, q);
    return offset;
}

std::unique_ptr<CPositionPath> CDisplayLineCell::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                         int value, int flag, int32_t& rightX, CBox* box) {
    auto* record = dynamic_cast<CDisplayLineCellBox*>(FindBox(state.GetView()));
    if (record && m_firstPoint) {
        // A point inside a gap counts as the gap's left edge.
        const int32_t q = record->m_gap;
        // Undoes the gaps that Draw opened, the first one first, since secondGap is counted
        // without it. With a left part of 30, a middle of 20 and a gap of 4, x 32 becomes 30, 40
        // becomes 36, and 56 becomes 52 and then 50. The caller's x changes too.
        const int32_t firstGap = record->m_leftWidth;
        if (x > firstGap)
            x -= std::min(q, x - firstGap);
        const int32_t secondGap = record->m_leftWidth + record->m_middleWidth;
        if (m_secondPoint && x > secondGap)
            x -= std::min(q, x - secondGap);
    }
    return CGridCell::HitTest(x, hint, state, value, flag, rightX, box);
}

uint16_t CDisplayLineCell::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    if (scanner.NextToken() != TOKEN_KEYWORD || scanner.Token().m_commandId != KEYWORD_CELL)
        return READ_LIST_END;
    scanner.Token().m_consumed = 1;
    bool emptyGroup = false;
    if (!OpensGroup(scanner, emptyGroup))
        return READ_LIST_END;
    if (emptyGroup)
        return READ_OK;
    if (scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == KEYWORD_PLAINLINE) {
        scanner.Token().m_consumed = 1;
        m_plainLine = true;
        if (!OpensGroup(scanner, emptyGroup))
            return READ_LIST_END;
        if (emptyGroup)
            return READ_OK;
    }
    CDocObject* content = GetContent();
    if (!content)
        return READ_LIST_END;
    CMultiItemScope multiItem(scanner, true);
    // The content must end at the brace that closes its own group. For a plain line that is the
    // inner one, so the outer brace is still to be taken.
    if (content->ReadLatex(owner, style, scanner) != READ_GROUP_END)
        return READ_LIST_END;
    if (m_plainLine) {
        if (scanner.NextToken() != TOKEN_GROUP_CLOSE)
            return READ_LIST_END;
        scanner.Token().m_consumed = 1;
    }
    return READ_OK;
}

void CDisplayLineCell::WritePart(const CResourceCatalog* keywords, CByteBuffer& buffer, int from, int to) {
    // The content must not be null. Each part gets a writer state of its own, so no state carries
    // over from the part before.
    CDocObject* content = GetContent();
    CPositionPath start(content, from);
    CPositionPath end(content, to < 0 ? content->GetChildCount() : to);
    CTexWriterState state(keywords);
    content->WriteLatex(buffer, state, &start, &end);
}

int CDisplayLineCell::WriteLatex(const CResourceCatalog* keywords, int pointCount, CByteBuffer& buffer) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(keywords, buffer, KEYWORD_CELL);
    buffer.AppendByte('{');
    if (m_plainLine) {
        TexWriteChar(keywords, buffer, KEYWORD_PLAINLINE);
        buffer.AppendByte('{');
    }
    CDocObject* content = GetContent();
    // The marks alone stand for an empty line; CDisplay::RemoveWrittenMarks deletes them again on
    // reading.
    if (!content || content->GetChildCount() == 0) {
        for (int i = 0; i < pointCount; ++i)
            buffer.AppendByte('&');
    } else {
        // The points are found in the content as it stands: those of the last layout may predate an edit.
        const int n = m_plainLine ? 0 : pointCount;
        const int first = n >= 1 ? FirstPointIndex() : -1;
        const int second = n > 1 ? SecondPointIndex(first) : -1;
        // The content a, =, b comes out as "a& =b" for one point, and a, =, b, =, c as "a &=b&=c"
        // for two. When no second point is found, second equals first and nothing stands between
        // the two marks. A plain line has first -1 and is written in one piece.
        if (first >= 0) {
            WritePart(keywords, buffer, 0, first);
            if (second >= 0)
                buffer.AppendByte(' ');
            buffer.AppendByte('&');
            if (second >= 0) {
                WritePart(keywords, buffer, first, second);
                buffer.AppendByte('&');
                WritePart(keywords, buffer, second, -1);
            } else {
                buffer.AppendByte(' ');
                WritePart(keywords, buffer, first, -1);
            }
        } else {
            CTexWriterState state(keywords);
            content->WriteLatex(buffer, state, nullptr, nullptr);
        }
    }
    if (m_plainLine)
        buffer.AppendByte('}');
    buffer.AppendByte('}');
    return static_cast<int>(buffer.GetLength() - before);
}
