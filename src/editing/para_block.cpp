/*
 * Breaks a paragraph into lines and puts them into the block's list. LayoutParagraph reads the
 * paragraph's format, then calls LayoutOneLine repeatedly, each call starting where the last line
 * ended, until the paragraph has no more. A line that is kept gets its spacing and alignment and
 * adds its extent to the caller's running height. The state must be given the paragraph before the
 * format is read, because tag properties are looked up for the state's current tag. The cursor's
 * paragraph is released on both ways out.
 */
#include "editing/para_block.h"

#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/output_device.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "editing/block_line.h"
#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/page_context.h"
#include "editing/paragraph_format.h"
#include "editing/tex_paragraph.h"
#include "storage/para_cursor.h"

#include <algorithm>

CParaBlock::CParaBlock(LayoutKey editor, int editorId, CMessageService* messages)
    : m_editor(editor), m_editorId(editorId), m_messages(messages) {}

DevicePoint CParaBlock::ViewOrigin(CFormatState& state) {
    return state.GetOutputDevice()->GetSecondaryPoint(state.GetView());
}

int32_t CParaBlock::TagProperty(CFormatState& state, int property) {
    int32_t value = 0;
    // Set back to 0 on failure, so that nothing the lookup may have written is taken for a
    // property.
    if (!state.GetStyleTable()->GetTagProperty(state.GetCurrentTag(), property, value, 0, true))
        value = 0;
    return value;
}

void CParaBlock::ReadParagraphFormat(CFormatState& state, CParagraphFormat& format, const CPageContext* page) const {
    format = CParagraphFormat();
    COutputDevice& device = *state.GetOutputDevice();
    // Tag lengths are scaled to device units here; the side indents below are used as the state
    // gives them.
    const auto scaled = [&](int property) { return device.ScaleToDevice(m_editor, TagProperty(state, property)); };
    format.alignment = static_cast<int16_t>(TagProperty(state, PROP_LINE_ALIGNMENT));
    if (!page || !page->IsPageMode()) {
        format.leftIndent = state.GetSideIndent(false);
        format.rightIndent = state.GetSideIndent(true);
        format.firstIndent = scaled(PROP_GAP);
        format.followIndent = scaled(PROP_FOLLOW_INDENT);
        format.spaceBefore = scaled(PROP_SPACE_BEFORE);
        format.spaceAfter = scaled(PROP_SPACE_AFTER);
    }
    format.lineSpace = scaled(PROP_LINE_SPACE);
    // The gap above the first line is at least the line space: space before 4 with line space 6
    // gives 6. In page mode, where no space before is read, the line space still applies.
    format.spaceBefore = std::max(format.spaceBefore, format.lineSpace);
}

bool CParaBlock::LayoutOneLine(CBlockLine& line, CFormatState& state, CDisplayPosition& start, int32_t rightEdge,
                               int32_t leftEdge, bool& firstLine) {
    CTexParagraphImpl* paragraph = start.GetParagraph();
    state.SetParagraph(paragraph);
    CDisplayPosition end(paragraph, start.GetCursor(), paragraph->NewLineStart(0, false), start.GetOwner());
    CLineMetrics metrics;
    // Passed in with the line's present setting and written back after the layout, which may
    // change it.
    bool pageBreak = line.EndsPage();
    // The room offered is what lies between the edges: right edge 500 and left edge 40 leave 460.
    const bool more = start.LayoutLine(state, rightEdge - leftEdge, end, metrics, pageBreak);
    line.SetEndsPage(pageBreak);
    line.SetPositions(start, end);
    line.SetModeFlag(true);
    line.SetHeight(metrics.box.height, m_grid);
    line.SetDepth(metrics.box.depth, m_grid);
    line.SetWidth(metrics.box.width);
    line.SetLayoutExtent(metrics.layoutExtent, metrics.layoutNote);
    line.SetXOffset(leftEdge);
    // Must come before firstLine is cleared below. The second flag marks the paragraph's last
    // line, the one LayoutParagraph gives the space after.
    line.SetParagraphFlags(firstLine, !more);
    // Done only once the line has its own start position; from here on, start is where the next
    // line begins.
    start = end;
    firstLine = false;
    return more;
}

// The result is added to the left indent by the caller, so a lead-in cancels it: with a left
// indent of 30, 30 - 30 = 0 puts the line at the block's left edge.
int32_t CParaBlock::FirstLineIndent(CTexParagraphImpl& paragraph, const CParagraphFormat& format) {
    // A lead-in's label hangs in the left margin; a leading space stands in for the first indent.
    return paragraph.StartsWithLeadin() ? -format.leftIndent : paragraph.HasLeadingSpace() ? 0 : format.firstIndent;
}

void CParaBlock::AlignLine(CBlockLine& line, const CParagraphFormat& format, int32_t indent) const {
    const int32_t rightEdge = m_width - format.rightIndent;
    const int32_t width = line.GetWidth();
    int32_t offset = 0;
    if (format.alignment == CParagraphFormat::ALIGN_CENTRE)
        offset = format.leftIndent + (rightEdge - width - format.leftIndent - indent) / 2 + indent;
    else if (format.alignment == CParagraphFormat::ALIGN_RIGHT)
        offset = rightEdge - width;
    // Otherwise the offset from LayoutOneLine stays: for other alignments, where it is still 0
    // here, and for lines too wide to give a positive one.
    if (offset > 0)
        line.SetXOffset(offset);
}

void CParaBlock::LayoutParagraph(CFormatState& state, CParaCursor& cursor, int placement, int32_t& runningHeight,
                                 bool reset, CPageContext* page, const CEditRange* startRange, int startMode) {
    CBusyScope busy(m_messages);
    // Lines laid before others move the indices of the caret line.
    if (placement != PLACE_AT_END)
        InvalidateCaretLine();
    auto* paragraph = dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph());
    if (!paragraph) {
        cursor.ReleaseParagraph();
        return;
    }
    if (reset)
        paragraph->ResetMarkStates(m_editor);
    state.SetParagraph(paragraph);
    CParagraphFormat format;
    ReadParagraphFormat(state, format, page);

    // From the range's line: the lines before it are laid out to find where it starts, and dropped.
    const CEditRange* holding =
        startMode == START_AT_RANGE_LINE && startRange && startRange->GetParagraph() == paragraph ? startRange
                                                                                                  : nullptr;
    const CEditRange atStart(&cursor, paragraph, m_editorId);
    CDisplayPosition start(atStart, false);
    // Rewinding makes new lines go in before the present first line. An empty list has no line to
    // insert before, so the lines are appended.
    if (placement == PLACE_AT_HEAD) {
        if (m_lines.GetCount() == 0)
            placement = PLACE_AT_END;
        else
            m_lines.Rewind();
    }
    int32_t indent = FirstLineIndent(*paragraph, format);
    int32_t spaceAbove = format.spaceBefore;
    const int32_t rightEdge = m_width - format.rightIndent;
    bool firstLine = true;
    for (bool more = true; more;) {
        CDisplayItem* item = placement == PLACE_AT_END ? m_lines.AppendNew(CDisplayList::DISPLAY_LINE)
                                                       : m_lines.InsertNew(CDisplayList::DISPLAY_LINE);
        auto& line = static_cast<CBlockLine&>(*item);
        if (!firstLine)
            indent = format.followIndent;
        more = LayoutOneLine(line, state, start, rightEdge, format.leftIndent + indent, firstLine);
        DevicePoint unused;
        // A dropped line skips the height and widest-line sums below. The paragraph's last line is
        // kept even if it does not hold the range, so at least one line remains.
        if (holding && more && !line.ContainsPosition(*holding, unused, false)) {
            m_lines.DeleteCurrent();
            // The next line is no longer the paragraph's first, so it gets the line space rather
            // than the space before.
            spaceAbove = format.lineSpace;
            continue;
        }
        // Once one line is kept, the rest are kept without a test.
        holding = nullptr;
        line.SetSpaceAbove(spaceAbove, m_grid);
        line.SetSpaceBelow(line.IsParagraphEnd() ? format.spaceAfter : 0, m_grid);
        const CBox box = line.GetBox();
        runningHeight += box.height + box.depth;
        // Measured from the indentation, not from the aligned offset, so centred or right-aligned
        // text does not count as wider: 200 + 30 + 10 = 240.
        if (page)
            page->RaiseWidestLine(box.width + format.leftIndent + indent);
        AlignLine(line, format, indent);
        spaceAbove = format.lineSpace;
        // Steps past the line just inserted, so that the next one goes in after it and the
        // paragraph keeps its order.
        if (placement != PLACE_AT_END)
            m_lines.Next();
    }
    cursor.ReleaseParagraph();
}
