#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "document/objects/style_properties.h"
#include "editing/block_line.h"
#include "editing/busy_scope.h"
#include "editing/page_context.h"
#include "editing/para_block.h"
#include "editing/paragraph_format.h"
#include "editing/tex_paragraph.h"

#include <algorithm>

namespace {

// Marks a fill colour as a colour value rather than a stock brush number.
constexpr uint32_t COLOUR_VALUE = 1u << 30;
// The pen of the rule under a line that ends a page.
constexpr int PAGE_END_PEN = 13;

} // namespace

void CParaBlock::DrawLineSpan(CFormatState& state, CBlockLine& line, int32_t x, int32_t top, int32_t clipLeft,
                              int32_t clipRight, const CPageContext* page) {
    CTexParagraphImpl* paragraph = line.GetParagraph();
    if (!paragraph)
        return;
    state.SetParagraph(paragraph);
    const auto colour = static_cast<uint32_t>(TagProperty(state, PROP_PAGE_COLOUR));
    CParagraphFormat format;
    ReadParagraphFormat(state, format, page);
    COutputDevice& device = *state.GetOutputDevice();
    const int32_t lineX = x + line.GetXOffset();
    const int32_t baseline = top - line.GetSpaceAbove() - line.GetHeight() + line.GetScrollOffset();
    // Only the part of the line within the clip is cleared, as only that part is drawn again: the redraw of a
    // decoded picture's rectangle must not wipe the words beside it.
    const int32_t fillLeft = std::max(x + format.leftIndent, clipLeft);
    const int32_t fillRight = std::min(x + m_width - format.rightIndent, clipRight);
    if (fillRight > fillLeft)
        device.FillBox(state.GetView(), state.GetCurrentFont(), {fillLeft, baseline},
                       {line.GetHeight(), line.GetDepth(), fillRight - fillLeft}, colour | COLOUR_VALUE, 0);
    const int32_t skip = std::max(0, clipLeft - lineX);
    const int32_t width = std::min(clipRight - lineX, line.GetWidth()) - skip;
    if (width > 0)
        paragraph->DrawLinePart(state, {lineX, baseline}, line.GetStartPosition()->GetLineStart(), skip, width);
    if (line.EndsPage() && (!page || !page->BuildsPages())) {
        const int32_t y = top - line.GetExtent(false) - std::max<int32_t>(m_grid, 1);
        device.MoveTo(state.GetView(), {x, y});
        device.LineTo(state.GetView(), {x + m_width, y}, PAGE_END_PEN);
    }
}

void CParaBlock::Draw(CFormatState& state, DevicePoint& origin, bool, const FixRect& clip, CPageContext* page) {
    if (!LineAt(m_firstVisible))
        return;
    CBusyScope busy(m_messages);
    const int32_t x = origin.x + m_xOffset;
    int32_t top = origin.y;
    for (int index = m_firstVisible; index < m_lines.GetCount(); ++index) {
        CBlockLine& line = *LineAt(index);
        const int32_t bottom = top - line.GetExtent(false);
        if (bottom < clip.top) {
            // Lines are not split between pages: one that crosses the page's bottom waits for the next page.
            if (page && page->BuildsPages() && index > m_firstVisible && bottom < clip.bottom)
                break;
            DrawLineSpan(state, line, x, top, clip.left, clip.right, page);
        }
        if (bottom < clip.bottom)
            break;
        top = bottom;
    }
    if (m_across)
        origin.x += m_width;
    else
        origin.y -= GetExtent(false);
}

void CParaBlock::DrawRange(CFormatState& state, const CEditRange* caret, bool reversed, const CEditRange& start,
                           const CEditRange& end, DevicePoint& origin, bool) {
    if (IntersectsRange(start, end)) {
        CBusyScope busy(m_messages);
        DevicePoint lineOrigin{origin.x + m_xOffset, origin.y};
        for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index)
            LineAt(index)->DrawRange(state, caret, reversed, start, end, lineOrigin, m_across);
    }
    if (m_across)
        origin.x += m_width;
    else
        origin.y -= GetExtent(false);
}

bool CParaBlock::IntersectsRange(const CEditRange& start, const CEditRange& end) {
    for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index) {
        if (LineAt(index)->IntersectsRange(start, end))
            return true;
    }
    return false;
}
