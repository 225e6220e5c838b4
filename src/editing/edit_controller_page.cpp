// The editor of a page and the view's window: attaching the editor to a page the formatter driver lays out, the
// deferred repaint, and the caret points kept in the marks when the window scrolls or is erased.

#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/tex_paragraph.h"
#include "storage/para_cursor.h"
#include "storage/range_list.h"

namespace {

// A mark's state kept under ClipMarkBox: nothing, so that the caret's point is found again.
constexpr uint16_t kClearedMarkState = 0;

// Visits the paragraph and mark of every range of the caret's editor registered with the document; the points of
// the other views' ranges are in their own windows.
template <typename Visit>
void ForEachRangeOfEditor(const CEditRange& caret, Visit visit) {
    const CParaCursor* cursor = caret.GetCursor();
    const CRangeList* ranges = cursor ? cursor->GetRangeList() : nullptr;
    if (!ranges)
        return;
    for (const CRangeList::Node& node : ranges->GetRanges()) {
        const auto* range = dynamic_cast<const CEditRange*>(node.range);
        if (range && range->GetParagraph() && range->GetEditorId() == caret.GetEditorId())
            visit(*range->GetParagraph(), range->GetMark());
    }
}

} // namespace

bool CEditController::AttachToPage(COutputDevice* device, CPageContext* page, const CBox* box,
                                   CCharString* positionText, CDocumentHost* host) {
    m_device = device;
    if (!m_device)
        return false;
    CBox client = ClientBox(m_device->GetHorizontalOffset(this));
    if (box)
        client = CBox{box->height, box->depth, box->width - m_device->GetCaretSize(this).width};
    if (positionText && !positionText->IsEmpty()) {
        m_layout->ResetToDocumentStart(*m_caret, *positionText, host);
    } else {
        if (page && page->GetCurrentPage() < page->GetLastPageLaidOut()) {
            // The page goes on from where the previous page's lines, still laid out, end.
            SetToPageEnd(*m_caret);
        } else {
            if (page)
                page->SetCurrentPage(page->GetCurrentPage());
            m_caret->MoveToDocumentEdge(true);
        }
        if (positionText)
            GetPositionText(*positionText, m_caret.get());
    }
    m_layout->GetFormatState()->Invalidate(false);
    m_layout->Format(client, m_caret.get(), true, true, page, false);
    if (page) {
        CEditRange end(*m_caret);
        if (!SetToPageEnd(end))
            page->SetTextEnded();
        CCharString endText;
        GetPositionText(endText, &end);
        page->SetPageEnd(endText);
    }
    return true;
}

bool CEditController::SetToPageEnd(CEditRange& range) {
    m_layout->SetRangeToVisibleEdge(range, true);
    CEditRange paragraphEnd(range);
    paragraphEnd.SetToEdge(false);
    // A line's end may lie past the paragraph's last caret position.
    if (CEditRange::IsBefore(range, paragraphEnd))
        return true;
    return range.StepParagraph(true);
}

void CEditController::RedrawUpdate(CPageContext* page, const FixRect& area) {
    if (!m_device)
        return;
    const uint16_t shown = m_displayState;
    SetDisplayState(DISPLAY_OFF, false);
    m_layout->DrawRect(area.left, area.top, area.right, area.bottom, page);
    DevicePoint point;
    CBox box;
    GetCaretPoint(*m_caret, point, box);
    if (m_other)
        GetCaretPoint(*m_other, point, box);
    SetDisplayState(shown, false);
}

uint16_t CEditController::NotifyScrolled(DevicePoint offset, DevicePoint oldCorner1, DevicePoint oldCorner2,
                                         DevicePoint newCorner1, DevicePoint newCorner2) {
    uint16_t state = 0;
    if (!m_device)
        return state;
    ForEachRangeOfEditor(*m_caret, [&](CTexParagraphImpl& paragraph, int mark) {
        state |= paragraph.ScrollMarkPoint(mark, oldCorner1, oldCorner2, offset, newCorner1, newCorner2);
    });
    return state;
}

uint16_t CEditController::NotifyRectErased(DevicePoint corner1, DevicePoint corner2) {
    uint16_t state = 0;
    if (!m_device)
        return state;
    ForEachRangeOfEditor(*m_caret, [&](CTexParagraphImpl& paragraph, int mark) {
        state |= paragraph.ClipMarkBox(mark, corner1, corner2, kClearedMarkState);
    });
    return state;
}
