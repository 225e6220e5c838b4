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

int32_t CParaBlock::RelayoutLineInPlace(CFormatState& state, CBlockLine& line, CLineRelayout& out) {
    CTexParagraphImpl* paragraph = line.GetParagraph();
    state.SetParagraph(paragraph);
    CParagraphFormat format;
    ReadParagraphFormat(state, format, nullptr);
    const int32_t indent = line.IsParagraphStart() ? FirstLineIndent(*paragraph, format) : format.followIndent;
    const int32_t oldExtent = line.GetExtent(false);
    std::unique_ptr<CDisplayPosition> end;
    line.RelayoutInPlace(state, m_width - format.rightIndent - format.leftIndent - indent, m_grid, out, end);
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
    for (int index = 0; index < m_lines.GetCount(); ++index) {
        CBlockLine& line = *LineAt(index);
        DevicePoint unused;
        if (!line.ContainsPosition(range, unused, false))
            continue;
        // A position at a line start counts to the line before's end: an edit there may pull words up into it.
        if (index > 0 && !line.IsParagraphStart() && range.SamePosition(CEditRange(*line.GetStartPosition())))
            return index - 1;
        return index;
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

int CParaBlock::RelayoutFrom(CFormatState& state, int index, const CEditRange& end, int32_t& shift) {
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
            return last;
        }
        if (sameParagraph) {
            // The layout has converged when the next line starts where it did, past the edit.
            if (next->GetStartPosition()->Equals(*line.GetEndPosition()) && !line.GetEndPosition()->IsAtOrBefore(end))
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

bool CParaBlock::RepaintLineChange(CFormatState& state, int index, int32_t oldWidth, const CLineRelayout& out,
                                   int flags) {
    CBlockLine& line = *LineAt(index);
    COutputDevice& device = *state.GetOutputDevice();
    const LayoutKey view = state.GetView();
    const int32_t top = LineTop(index);
    const int32_t bottom = top - line.GetExtent(false);
    const int32_t x = line.GetXOffset();
    const int32_t width = line.GetWidth();
    const int32_t left = flags & FLAGS_FROM_LINE_START ? 0 : std::clamp(out.widthBefore, 0, width);
    const bool toEnd = flags & FLAGS_TO_LINE_END;
    const int32_t right = toEnd ? width : std::clamp(width - out.widthAfter, left, width);
    // The unchanged part right of the span moves by the change of width.
    if (!toEnd && right < width && width != oldWidth)
        device.ScrollArea(view, {x + oldWidth - (width - right), top}, {x + std::max(oldWidth, width), bottom},
                          width - oldWidth, 0, false);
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

void CParaBlock::RedrawRelaid(CFormatState& state, int first, int last, int32_t oldBottom, int32_t shift) {
    COutputDevice& device = *state.GetOutputDevice();
    const LayoutKey view = state.GetView();
    const int32_t window = WindowHeight();
    const int32_t top = LineTop(first);
    const int32_t newBottom = oldBottom - shift;
    if (shift != 0 && oldBottom > -window)
        device.ScrollArea(view, {0, oldBottom}, {m_width, -window}, 0, -shift, false);
    device.FillBackground(view, {0, top}, {m_width, std::max(newBottom, -window)});
    int32_t y = top;
    for (int index = first; index <= last && y > -window; ++index) {
        CBlockLine& line = *LineAt(index);
        if (index >= m_firstVisible)
            DrawLineSpan(state, line, 0, y, 0, m_width, nullptr);
        y -= line.GetExtent(false);
    }
    if (shift < 0)
        FillExposedArea(state, last + 1, y, -window - shift);
}

void CParaBlock::FillExposedArea(CFormatState& state, int index, int32_t top, int32_t stripTop) {
    const int32_t window = WindowHeight();
    CParaCursor cursor;
    for (int32_t y = top; y > -window; ++index) {
        if (index >= m_lines.GetCount() && !AppendNextParagraph(state, cursor))
            return;
        CBlockLine& line = *LineAt(index);
        const int32_t bottom = y - line.GetExtent(false);
        if (bottom < stripTop)
            DrawLineSpan(state, line, 0, y, 0, m_width, nullptr);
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
    CBusyScope busy;
    if (caretOnly) {
        // The caret-only call completes what a single-line repaint left.
        if (!m_redrawPending || !LineAt(m_pendingLine))
            return RELAYOUT_DONE;
        m_redrawPending = false;
        const int first = m_pendingLine;
        const int32_t oldBottom = LineTop(first) - LineAt(first)->GetExtent(false);
        int32_t shift = 0;
        const int last = RelayoutFrom(state, first, end, shift);
        UpdateLastVisible(nullptr);
        RedrawRelaid(state, first, last, oldBottom, shift);
        UpdateLastVisible(nullptr);
        return RELAYOUT_DONE;
    }
    int index = FindEditedLine(start);
    const bool allValid = IsValid();
    if (index < 0)
        return allValid ? RELAYOUT_OUTSIDE : RELAYOUT_REBUILD;
    const bool keepWindow = flags & RELAYOUT_KEEP_WINDOW;
    if ((index < m_firstVisible || index > m_lastVisible) && allValid && !keepWindow) {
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
    if (startValid && shift == 0 && line.GetHeight() == oldHeight && line.GetDepth() == oldDepth &&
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
            if (!RepaintLineChange(state, index, oldWidth, out, flags)) {
                if (line.GetWidth() != oldWidth) {
                    m_redrawPending = true;
                    m_pendingLine = index;
                }
                return RELAYOUT_DONE;
            }
        }
    }
    const int last = RelayoutFrom(state, index, end, shift);
    if (index < m_firstVisible) {
        // Relaid above the window: the window keeps showing what it showed, the change of height being absorbed.
        KeepWindowAfter(state, index, last, top, heightAbove);
    } else {
        RedrawRelaid(state, index, last, oldBottomBefore, shift);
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
    CBusyScope busy;
    int result = RELAYOUT_DONE;
    for (int index = std::max(m_firstVisible, 0); result == RELAYOUT_DONE && index <= m_lastVisible; ++index) {
        CBlockLine& line = *LineAt(index);
        if (line.IsCurrent(state))
            continue;
        const CEditRange at(*line.GetStartPosition());
        int lineFlags = flags | 1;
        result = Relayout(state, at, at, lineFlags, origin, false);
    }
    return result;
}

bool CParaBlock::IsValid() {
    for (int index = 0; index < m_lines.GetCount(); ++index) {
        if (!LineAt(index)->IsValid())
            return false;
    }
    return true;
}
