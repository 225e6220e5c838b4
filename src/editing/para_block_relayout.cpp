#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/output_device.h"
#include "document/objects/style_properties.h"
#include "editing/block_line.h"
#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/paragraph_format.h"
#include "editing/tex_paragraph.h"
#include "storage/para_cursor.h"

#include <algorithm>

namespace {

// The flags of an edit that ask for the whole line (or the rest of it) to be drawn instead of its changed span.
constexpr int FLAGS_NO_SINGLE_LINE = 0x60;
constexpr int FLAGS_FROM_LINE_START = 0x2 | 0x4 | 0x8 | 0x20 | 0x40;
constexpr int FLAGS_TO_LINE_END = 0x2 | 0x10 | 0x20 | 0x40;

} // namespace

int32_t CParaBlock::LineRoom(CFormatState& state, const CBlockLine& line, CParagraphFormat& format, int32_t& indent) {
    CTexParagraphImpl* paragraph = line.GetParagraph();
    state.SetParagraph(paragraph);
    ReadParagraphFormat(state, format, nullptr);
    indent = line.IsParagraphStart() ? FirstLineIndent(*paragraph, format) : format.followIndent;
    return m_width - format.rightIndent - format.leftIndent - indent;
}

int32_t CParaBlock::RelayoutLineInPlace(CFormatState& state, CBlockLine& line, CLineRelayout& out) {
    CParagraphFormat format;
    int32_t indent = 0;
    const int32_t room = LineRoom(state, line, format, indent);
    const int32_t oldExtent = line.GetExtent(false);
    std::unique_ptr<CDisplayPosition> end;
    line.RelayoutInPlace(state, room, m_grid, out, end);
    line.SetXOffset(format.leftIndent + indent);
    AlignLine(line, format, indent);
    line.SetSpaceBelow(line.IsParagraphEnd() ? format.spaceAfter : 0, m_grid);
    return line.GetExtent(false) - oldExtent;
}

int32_t CParaBlock::InsertLineAfter(CFormatState& state, int index) {
    const CBlockLine& before = *LineAt(index);
    CDisplayPosition start(*before.GetEndPosition());
    CTexParagraphImpl* paragraph = start.GetParagraph();
    state.SetParagraph(paragraph);
    CParagraphFormat format;
    ReadParagraphFormat(state, format, nullptr);
    CDisplayItem* item = m_lines.SeekIndex(index + 1) ? m_lines.InsertNew(CDisplayList::DISPLAY_LINE)
                                                      : m_lines.AppendNew(CDisplayList::DISPLAY_LINE);
    auto* line = static_cast<CBlockLine*>(item);
    bool firstLine = false;
    LayoutOneLine(*line, state, start, m_width - format.rightIndent, format.leftIndent + format.followIndent,
                  firstLine);
    line->SetSpaceAbove(format.lineSpace, m_grid);
    line->SetSpaceBelow(line->IsParagraphEnd() ? format.spaceAfter : 0, m_grid);
    AlignLine(*line, format, format.followIndent);
    InvalidateCaretLine();
    return line->GetExtent(false);
}

int CParaBlock::FindEditedLine(const CEditRange& range) {
    const int count = m_lines.GetCount();
    const int first = m_lastEditedLine > 0 && m_lastEditedLine < count ? m_lastEditedLine : 0;
    // From the last edited line to the end, then from the start up to it.
    for (int passed = 0; passed < count; ++passed) {
        const int index = (first + passed) % count;
        CBlockLine& line = *LineAt(index);
        DevicePoint unused;
        if (!line.ContainsPosition(range, unused, false))
            continue;
        // A position at a line start counts to the line before's end: an edit there may pull words up into it.
        if (index > 0 && !line.IsParagraphStart() && range.SamePosition(CEditRange(*line.GetStartPosition())))
            return m_lastEditedLine = index - 1;
        return m_lastEditedLine = index;
    }
    return -1;
}

int32_t CParaBlock::LineTop(int index) {
    int32_t top = 0;
    for (int passed = m_firstVisible; passed < index; ++passed)
        top -= LineAt(passed)->GetExtent(false);
    for (int passed = index; passed < m_firstVisible; ++passed)
        top += LineAt(passed)->GetExtent(false);
    return top;
}

int CParaBlock::RelayoutFrom(CFormatState& state, int index, const CEditRange* end, int32_t& shift) {
    int last = index;
    for (;;) {
        CBlockLine& line = *LineAt(last);
        CBlockLine* next = LineAt(last + 1);
        const bool sameParagraph = next && next->GetParagraph() == line.GetParagraph();
        if (line.IsParagraphEnd()) {
            // The paragraph ends sooner than it did: its old lines after this one go.
            const CTexParagraphImpl* paragraph = line.GetParagraph();
            while ((next = LineAt(last + 1)) && next->GetParagraph() == paragraph) {
                shift -= next->GetExtent(false);
                m_lines.SeekIndex(last + 1);
                m_lines.DeleteCurrent();
                InvalidateCaretLine();
            }
            if (!end || !LayOutFollowingParagraph(state, last, *end, shift))
                return last;
            continue;
        }
        if (sameParagraph) {
            // The layout has converged when the next line starts where it did, past the edit.
            if (end && next->GetStartPosition()->Equals(*line.GetEndPosition()) &&
                !line.GetEndPosition()->IsAtOrBefore(*end))
                return last;
            next->SetPositions(*line.GetEndPosition(), *next->GetEndPosition());
            CLineRelayout out;
            shift += RelayoutLineInPlace(state, *next, out);
        } else {
            shift += InsertLineAfter(state, last);
        }
        ++last;
    }
}

bool CParaBlock::LayOutFollowingParagraph(CFormatState& state, int& last, const CEditRange& end, int32_t& shift) {
    CParaCursor cursor(*LineAt(last)->GetStartPosition()->GetCursor());
    if (!cursor.MoveNext())
        return false;
    auto* paragraph = dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph());
    if (!paragraph) {
        cursor.ReleaseParagraph();
        return false;
    }
    const CEditRange start(&cursor, paragraph, m_editorId);
    // Lines of a paragraph the edit merged away are no longer valid: they go first, so that the intact lines after
    // them are found rather than laid out a second time.
    int gone = last + 1;
    while (LineAt(gone) && !LineAt(gone)->IsValid())
        shift -= LineAt(gone++)->GetExtent(false);
    DeleteLines(last + 1, gone);
    CBlockLine* next = LineAt(last + 1);
    if (next && next->GetParagraph() == paragraph && next->IsParagraphStart()) {
        // Its old lines are intact: they are laid out again only when the edit reaches into the paragraph.
        if (!CEditRange::IsAtOrBefore(start, end))
            return false;
        CLineRelayout out;
        shift += RelayoutLineInPlace(state, *next, out);
        ++last;
        return true;
    }
    // A paragraph the edit made (or one whose lines were lost) is laid out whole before the next line.
    int stale = last + 1;
    while (LineAt(stale) && LineAt(stale)->GetParagraph() == paragraph)
        shift -= LineAt(stale++)->GetExtent(false);
    DeleteLines(last + 1, stale);
    const int before = m_lines.GetCount();
    int32_t height = 0;
    const bool atEnd = !m_lines.SeekIndex(last + 1);
    LayoutParagraph(state, cursor, atEnd ? PLACE_AT_END : PLACE_AT_CURSOR, height, false, nullptr, nullptr, 0);
    const int added = m_lines.GetCount() - before;
    for (int n = 0; n < added; ++n)
        shift += LineAt(++last)->GetExtent(false);
    return added > 0;
}

bool CParaBlock::RepaintLineChange(CFormatState& state, int index, int32_t oldWidth, const CLineRelayout& out,
                                   int flags, DevicePoint origin) {
    CBlockLine& line = *LineAt(index);
    COutputDevice& device = *state.GetOutputDevice();
    const LayoutKey view = state.GetView();
    const int32_t top = origin.y + LineTop(index);
    const int32_t bottom = top - line.GetExtent(false);
    const int32_t x = origin.x + line.GetXOffset();
    const int32_t width = line.GetWidth();
    const int32_t left = flags & FLAGS_FROM_LINE_START ? 0 : std::clamp(out.widthBefore, 0, width);
    const bool toEnd = flags & FLAGS_TO_LINE_END;
    const int32_t right = toEnd ? width : std::clamp(width - out.widthAfter, left, width);
    // The unchanged part right of the span moves by the change of width; the area scrolled holds where it was and
    // where it goes, since the device clips the move to it.
    if (!toEnd && right < width && width != oldWidth) {
        const int32_t tail = width - right;
        device.ScrollArea(view, {x + std::min(oldWidth, width) - tail, top}, {x + std::max(oldWidth, width), bottom},
                          width - oldWidth, 0, false);
    }
    state.SetParagraph(line.GetParagraph());
    device.SetBackgroundColor(view, TagProperty(state, PROP_PAGE_COLOUR));
    device.FillBackground(view, {x + left, top}, {x + right, bottom});
    if (width < oldWidth)
        device.FillBackground(view, {x + width, top}, {x + oldWidth, bottom});
    device.RestoreBackgroundColor(view);
    const int32_t baseline = top - line.GetSpaceAbove() - line.GetHeight() + line.GetScrollOffset();
    if (right > left)
        line.GetParagraph()->DrawLinePart(state, {x, baseline}, line.GetStartPosition()->GetLineStart(), left,
                                          right - left);
    return false;
}

void CParaBlock::RedrawRelaid(CFormatState& state, int first, int last, int32_t oldBottom, int32_t shift,
                              DevicePoint origin) {
    COutputDevice& device = *state.GetOutputDevice();
    const LayoutKey view = state.GetView();
    // Worked out from the window's top, drawn at the block's origin.
    const int32_t window = WindowHeight();
    const int32_t top = LineTop(first);
    const int32_t newBottom = oldBottom - shift;
    const int32_t left = origin.x, right = origin.x + m_width;
    // What lies below moves down (or up) inside the area from the higher of its old and new tops.
    if (shift != 0 && oldBottom > -window)
        device.ScrollArea(view, {left, origin.y + std::max(oldBottom, newBottom)}, {right, origin.y - window}, 0,
                          -shift, false);
    device.FillBackground(view, {left, origin.y + top}, {right, origin.y + std::max(newBottom, -window)});
    int32_t y = top;
    for (int index = first; index <= last && y > -window; ++index) {
        CBlockLine& line = *LineAt(index);
        if (index >= m_firstVisible)
            DrawLineSpan(state, line, left, origin.y + y, left, right, nullptr);
        y -= line.GetExtent(false);
    }
    if (shift < 0)
        FillExposedArea(state, last + 1, y, -window - shift, origin);
}

void CParaBlock::FillExposedArea(CFormatState& state, int index, int32_t top, int32_t stripTop, DevicePoint origin) {
    const int32_t window = WindowHeight();
    CParaCursor cursor;
    for (int32_t y = top; y > -window; ++index) {
        if (index >= m_lines.GetCount() && !AppendNextParagraph(state, cursor))
            return;
        CBlockLine& line = *LineAt(index);
        const int32_t bottom = y - line.GetExtent(false);
        if (bottom < stripTop)
            DrawLineSpan(state, line, origin.x, origin.y + y, origin.x, origin.x + m_width, nullptr);
        y = bottom;
    }
}

void CParaBlock::KeepWindowAfter(CFormatState& state, int first, int last, const CBlockLine* top, int32_t heightAbove) {
    int index = first;
    while (index < m_lines.GetCount() - 1 && LineAt(index) != top)
        ++index;
    if (LineAt(index) != top) {
        // The window's top line was itself laid out again: the line as far below the relaid lines' top takes it.
        int32_t passed = 0;
        index = first;
        while (index < m_lines.GetCount() - 1 && passed + LineAt(index)->GetExtent(false) <= heightAbove)
            passed += LineAt(index++)->GetExtent(false);
    }
    m_firstVisible = index;
    InvalidateCaretLine();
    // Lines relaid into the window are shown again.
    if (last >= m_firstVisible)
        state.GetOutputDevice()->InvalidateAll(state.GetView());
}

int CParaBlock::Relayout(CFormatState& state, const CEditRange& start, const CEditRange& end, int& flags,
                         DevicePoint& origin, bool caretOnly) {
    if (m_across)
        return RELAYOUT_NOT_SHOWN;
    CBusyScope busy(m_messages);
    if (caretOnly) {
        // The caret-only call completes what a single-line repaint left.
        if (!m_redrawPending || !LineAt(m_pendingLine))
            return RELAYOUT_DONE;
        m_redrawPending = false;
        const int first = m_pendingLine;
        const int32_t oldBottom = LineTop(first) - LineAt(first)->GetExtent(false);
        int32_t shift = 0;
        const int last = RelayoutFrom(state, first, &end, shift);
        UpdateLastVisible(nullptr);
        RedrawRelaid(state, first, last, oldBottom, shift, origin);
        UpdateLastVisible(nullptr);
        return RELAYOUT_DONE;
    }
    int index = FindEditedLine(start);
    const bool found = index >= 0;
    const bool keepWindow = flags & RELAYOUT_KEEP_WINDOW;
    if (!found && IsRangeInLaidLines(start)) {
        index = FindLineAroundEdit(start);
        if (index < 0 && keepWindow)
            index = InsertEditedParagraph(state, start);
    }
    // Whether every line is valid is asked only where it decides: it walks all the lines.
    if (index < 0)
        return IsValid() ? RELAYOUT_OUTSIDE : RELAYOUT_REBUILD;
    if (found && (index < m_firstVisible || index > m_lastVisible) && !keepWindow && IsValid()) {
        CParaCursor cursor(*start.GetCursor());
        if (RebuildAround(state, cursor, start, origin, 2, REBUILD_MAKE_FIRST))
            return RELAYOUT_NOT_SHOWN;
        index = m_firstVisible;
    }
    for (int bit : {0x4, 0x8}) {
        CBlockLine& line = *LineAt(index);
        if ((flags & bit) && index > 0 && !line.IsParagraphStart() && !line.IsValid())
            --index;
    }
    const bool startValid = LineAt(index)->IsValid();
    while (index >= 0 && !LineAt(index)->IsValid())
        --index;
    if (index < 0) {
        CParaCursor cursor(*start.GetCursor());
        RebuildFrom(state, cursor, start);
        state.GetOutputDevice()->InvalidateAll(state.GetView());
        return RELAYOUT_DONE;
    }
    if (index < m_firstVisible && !keepWindow)
        return RELAYOUT_REBUILD;
    const int32_t oldBottomBefore = LineTop(index) - LineAt(index)->GetExtent(false);
    // With the window kept, how far below the relaid line's top the window began.
    const int32_t heightAbove = index < m_firstVisible ? LineTop(index) : 0;
    const CBlockLine* top = LineAt(m_firstVisible);
    int32_t shift = 0;
    // The lines the edit replaced.
    const CTexParagraphImpl* edited = LineAt(index)->GetParagraph();
    for (CBlockLine* next = LineAt(index + 1);
         next && next->GetParagraph() == edited && next->GetStartPosition()->IsAtOrBefore(end);
         next = LineAt(index + 1)) {
        shift -= next->GetExtent(false);
        m_lines.SeekIndex(index + 1);
        m_lines.DeleteCurrent();
        InvalidateCaretLine();
    }
    m_redrawPending = false;
    CBlockLine& line = *LineAt(index);
    const int32_t oldWidth = line.GetWidth();
    const int32_t oldHeight = line.GetHeight();
    const int32_t oldDepth = line.GetDepth();
    const bool wasEnd = line.IsParagraphEnd();
    CLineRelayout out;
    shift += RelayoutLineInPlace(state, line, out);
    // The free-width test: the next line of the paragraph still starts where the edited line ends, but when its
    // first item with the space before it fits into the room now left on the edited line, it is laid out again too.
    bool nextRelaid = false;
    if (CBlockLine* next = LineAt(index + 1); startValid && next && next->GetParagraph() == line.GetParagraph() &&
                                              next->GetStartPosition()->Equals(*line.GetEndPosition())) {
        CParagraphFormat format;
        int32_t indent = 0;
        if (LineRoom(state, line, format, indent) - line.GetWidth() >=
            next->GetLayoutExtent() + next->GetLayoutNote()) {
            CLineRelayout nextOut;
            shift += RelayoutLineInPlace(state, *next, nextOut);
            nextRelaid = true;
        }
    }
    if (!nextRelaid && startValid && shift == 0 && line.GetHeight() == oldHeight && line.GetDepth() == oldDepth &&
        line.IsParagraphEnd() == wasEnd && !(flags & FLAGS_NO_SINGLE_LINE)) {
        state.SetParagraph(line.GetParagraph());
        CParagraphFormat format;
        ReadParagraphFormat(state, format, nullptr);
        const CBlockLine* next = LineAt(index + 1);
        const bool endStays = line.IsParagraphEnd() || !next || next->GetParagraph() != line.GetParagraph() ||
                              next->GetStartPosition()->Equals(*line.GetEndPosition());
        DevicePoint unused;
        if (endStays && format.alignment != CParagraphFormat::ALIGN_CENTRE &&
            format.alignment != CParagraphFormat::ALIGN_RIGHT && line.ContainsPosition(end, unused, false) &&
            (index != m_lastVisible || FitsWindow()) && index >= m_firstVisible) {
            if (!RepaintLineChange(state, index, oldWidth, out, flags, origin)) {
                if (line.GetWidth() != oldWidth) {
                    m_redrawPending = true;
                    m_pendingLine = index;
                }
                return RELAYOUT_DONE;
            }
        }
    }
    const int last = RelayoutFrom(state, nextRelaid ? index + 1 : index, &end, shift);
    if (index < m_firstVisible) {
        // Relaid above the window: the window keeps showing what it showed, the change of height being absorbed.
        KeepWindowAfter(state, index, last, top, heightAbove);
    } else {
        RedrawRelaid(state, index, last, oldBottomBefore, shift, origin);
    }
    UpdateLastVisible(nullptr);
    CountParagraphsAround();
    const bool endShown = IsPositionVisible(end);
    const bool startShown = IsPositionVisible(start);
    if (flags & RELAYOUT_REPORT_END)
        return endShown ? RELAYOUT_DONE : RELAYOUT_NOT_SHOWN;
    return startShown || keepWindow ? RELAYOUT_DONE : RELAYOUT_NOT_SHOWN;
}

int CParaBlock::RelayoutStale(CFormatState& state, int flags, DevicePoint& origin) {
    CBusyScope busy(m_messages);
    int result = RELAYOUT_DONE;
    for (int index = 0; result == RELAYOUT_DONE && index < m_lines.GetCount(); ++index) {
        CBlockLine& line = *LineAt(index);
        if (line.IsCurrent(state))
            continue;
        const CTexParagraphImpl* paragraph = line.GetParagraph();
        const CEditRange start(*line.GetStartPosition());
        const CEditRange end(*line.GetEndPosition());
        if (index < m_firstVisible) {
            int next = index;
            while (next < m_firstVisible && LineAt(next)->GetParagraph() == paragraph)
                ++next;
            if (next < m_firstVisible || LineAt(next)->GetParagraph() != paragraph) {
                // A paragraph wholly above the window: its lines and those before it go, to be laid out when
                // scrolled to.
                DeleteLines(0, next);
                index = -1;
                continue;
            }
            int lineFlags = flags | RELAYOUT_REPORT_END;
            result = Relayout(state, start, end, lineFlags, origin, false);
        } else if (index <= m_lastVisible || paragraph == LineAt(m_lastVisible)->GetParagraph()) {
            int lineFlags = flags | 1;
            result = Relayout(state, start, end, lineFlags, origin, false);
        } else {
            // Below the window the lines are dropped rather than laid out: they are laid out again when shown.
            DeleteLines(m_lastVisible + 1, m_lines.GetCount());
            break;
        }
    }
    CountParagraphsAround();
    return result;
}

void CParaBlock::DeleteLines(int first, int end) {
    if (first >= end)
        return;
    for (int index = first; index < end && m_lines.SeekIndex(first); ++index)
        m_lines.DeleteCurrent();
    // The visible indices stay on their lines; one that was deleted goes to the line after the deleted ones.
    for (int* visible : {&m_firstVisible, &m_lastVisible}) {
        if (*visible >= end)
            *visible -= end - first;
        else if (*visible >= first)
            *visible = first;
    }
    InvalidateCaretLine();
}

int CParaBlock::FindLineAroundEdit(const CEditRange& range) {
    const CBlockLine* first = LineAt(m_firstVisible);
    const CBlockLine* last = LineAt(m_lastVisible);
    if (!first || !last)
        return -1;
    if (range.IsAtOrBeforePosition(*first->GetStartPosition())) {
        for (int index = m_firstVisible - 1; index >= 0; --index) {
            CBlockLine& line = *LineAt(index);
            if (line.IsValid() && line.GetStartPosition()->IsAtOrBefore(range))
                return index;
        }
    } else if (!range.IsAtOrBeforePosition(*last->GetEndPosition())) {
        for (int index = m_lastVisible + 1; index < m_lines.GetCount(); ++index) {
            CBlockLine& line = *LineAt(index);
            const CDisplayPosition& lineEnd = *line.GetEndPosition();
            const bool endValid =
                line.IsParagraphEnd() || lineEnd.GetParagraph()->IsLineStartValid(lineEnd.GetLineStart());
            if (line.IsValid() && endValid && range.IsAtOrBeforePosition(lineEnd))
                return index;
        }
    }
    return -1;
}

int CParaBlock::InsertEditedParagraph(CFormatState& state, const CEditRange& range) {
    int valid = 0;
    while (valid < m_lines.GetCount() &&
           !(LineAt(valid)->IsValid() && range.IsAtOrBeforePosition(*LineAt(valid)->GetStartPosition())))
        ++valid;
    int invalid = valid;
    while (invalid > 0 && !LineAt(invalid - 1)->IsValid())
        --invalid;
    // Only above the window: the window's own lines are left to the relayout that follows.
    if (valid > m_firstVisible || !range.GetCursor())
        return -1;
    DeleteLines(invalid, valid);
    const int before = m_lines.GetCount();
    CParaCursor cursor(*range.GetCursor());
    int32_t height = 0;
    if (!m_lines.SeekIndex(invalid))
        return -1;
    LayoutParagraph(state, cursor, PLACE_AT_CURSOR, height, false, nullptr, nullptr, 0);
    const int added = m_lines.GetCount() - before;
    m_firstVisible += added;
    m_lastVisible += added;
    for (int index = invalid; index < invalid + added; ++index) {
        DevicePoint unused;
        if (LineAt(index)->ContainsPosition(range, unused, false))
            return index;
    }
    return added > 0 ? invalid : -1;
}

bool CParaBlock::Refresh(int reason, CFormatState& state, CParaCursor& cursor, const FixRect&) {
    CBusyScope busy(m_messages);
    if (m_lines.GetCount() == 0) {
        auto* paragraph = cursor.MoveFirst() ? dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph()) : nullptr;
        if (!paragraph)
            return false;
        const CEditRange first(&cursor, paragraph, m_editorId);
        Build(state, cursor, &first, START_AT_RANGE_LINE, true, nullptr);
        return true;
    }
    CBlockLine* topLine = LineAt(std::max(m_firstVisible, 0));
    const CEditRange top(*topLine->GetStartPosition());
    const int32_t topScroll = topLine->GetScrollOffset();
    const int32_t window = WindowHeight();
    // Each paragraph of the block that the reason changed is laid out again, the old lines whose starts still match
    // being kept, and the others are passed over with their lines; paragraphs without lines (made since the block was
    // laid out) are laid out, and after the last line further paragraphs only while the window is not filled.
    cursor = *LineAt(0)->GetStartPosition()->GetCursor();
    int index = 0;
    int32_t belowTop = 0;
    for (bool topPassed = false;;) {
        CBlockLine* line = LineAt(index);
        const CParagraph* paragraph = cursor.GetParagraph();
        cursor.ReleaseParagraph();
        const int linesBefore = m_lines.GetCount();
        int next = index;
        if (line && line->GetParagraph() == paragraph && !paragraph->IsChangedFor(reason)) {
            while (LineAt(next) && LineAt(next)->GetParagraph() == paragraph)
                ++next;
        } else if (line && line->GetParagraph() == paragraph) {
            CLineRelayout out;
            int32_t shift = 0;
            RelayoutLineInPlace(state, *line, out);
            next = RelayoutFrom(state, index, nullptr, shift) + 1;
        } else if (line || belowTop < window) {
            int32_t height = 0;
            if (line)
                m_lines.SeekIndex(index);
            LayoutParagraph(state, cursor, line ? PLACE_AT_CURSOR : PLACE_AT_END, height, false, nullptr, nullptr, 0);
            next = index + m_lines.GetCount() - linesBefore;
        } else {
            break;
        }
        for (int passed = index; passed < next; ++passed) {
            DevicePoint unused;
            topPassed = topPassed || LineAt(passed)->ContainsPosition(top, unused, false);
            if (topPassed)
                belowTop += LineAt(passed)->GetExtent(false);
        }
        index = next;
        if (!cursor.MoveNext())
            break;
    }
    // The line that was at the window's top stays there.
    m_firstVisible = std::max(FindLineOf(top), 0);
    CBlockLine& first = *LineAt(m_firstVisible);
    first.SetScrollOffset(first.GetExtent(false) > window ? topScroll : 0);
    InvalidateCaretLine();
    UpdateLastVisible(nullptr);
    CountParagraphsAround();
    RedrawRelaid(state, m_firstVisible, m_lastVisible, -window, 0, ViewOrigin(state));
    return true;
}

bool CParaBlock::IsValid() {
    for (int index = 0; index < m_lines.GetCount(); ++index) {
        if (!LineAt(index)->IsValid())
            return false;
    }
    return true;
}
