/*
 * Steps through a document one page at a time, laying out each page's body in its own text area
 * and drawing the current page. A layout pass runs from GoToPage or UpdatePage through
 * LayoutNextPage and LayOutBody to AttachBody, where the editor is attached to the page. The
 * passes share the current page number, the last page number and the page records; the page
 * contexts report each page's end back into them. A stored end becomes the next page's start, so a
 * page without a known start is reached only through the pages before it.
 */
#include "editing/formatter_driver.h"

#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/page_loop.h"

#include <algorithm>

namespace {

// Display flags of the output flags.
constexpr uint32_t kNoBackgroundsDisplay = 0x200;
constexpr uint32_t kNoEraseDisplay = 0x1000;
// Default page depths in big points.
constexpr int32_t kPrintDepth = 870;
constexpr int32_t kScreenDepth = 1080;

} // namespace

// The current page starts one below the first, so that the first LayoutNextPage lays out the first
// page itself.
CFormatterDriver::CFormatterDriver(std::unique_ptr<CEditController> editor, std::unique_ptr<CLayoutManager> layout,
                                   COutputDevice& device, CDocContent* content, uint32_t options,
                                   const CPageStyle& style, const CPathName& path, CDocumentHost* host,
                                   uint32_t outputFlags)
    : m_editor(std::move(editor)), m_layout(std::move(layout)), m_device(device), m_content(content), m_path(path),
      m_pageContext(std::make_unique<CPageContext>(this, CPageContext::AREA_BODY)), m_style(style),
      m_current(style.m_firstPage - 1), m_first(style.m_firstPage), m_host(host), m_options(options),
      m_outputFlags(outputFlags) {}

CFormatterDriver::~CFormatterDriver() {
    // The device keeps an entry for the editor, so it must let go of it while the editor still
    // exists.
    if (m_editor)
        m_device.ReleaseEditor(m_editor.get());
    // Left to the members' reverse order of declaration, the layout manager would go before the
    // editor. Resetting them here destroys the editor first, while the layout manager and the page
    // context are still alive.
    m_pages.clear();
    m_editor.reset();
    m_layout.reset();
}

void CFormatterDriver::FitMargins(int32_t& a, int32_t& b, int32_t available, int32_t minimum) {
    const int32_t excess = a + b + minimum - available;
    if (excess < 1)
        return;
    // Less room than the minimum: margins below 0 would put the text area beyond the page.
    if (available <= minimum) {
        a = b = 0;
        return;
    }
    // Half of the room left for both margins, rounded up. With 100 available and a minimum of 60
    // the room is 40 and the half 20: margins 10 and 50 become 10 and 30, since the small one fits
    // its half and the other takes what is left.
    const int32_t half = (available - minimum + 1) >> 1;
    if (half >= a) {
        b = available - minimum - a;
    } else if (half < b) {
        // The odd unit of an odd excess comes from a, so that the minimum remains whole.
        a -= excess - (excess >> 1);
        // Both margins exceed the half here. Margins 30 and 50 with a room of 40 have an excess of
        // 40, so each gives 20 and they end as 10 and 30.
        b -= excess >> 1;
        // A margin much smaller than the other cannot give up its half: the other gives the rest.
        if (a < 0) {
            // With margins 25 and 100 and a room of 40 the excess is 85: they fall to -18 and 58,
            // and moving the -18 over leaves 0 and 40.
            b += a;
            a = 0;
        } else if (b < 0) {
            a += b;
            b = 0;
        }
    } else {
        // Only a is above the half: 50 and 10 with a room of 40 become 30 and 10.
        a -= excess;
    }
}

int CFormatterDriver::FirstShownPage(int page, bool twoPages) {
    return twoPages ? page & ~1 : page;
}

DevicePoint CFormatterDriver::DefaultPageDepth(int32_t outputMode) {
    const int32_t depth = (outputMode & OUTPUT_PRINT_OR_PREVIEW) ? kPrintDepth : kScreenDepth;
    return DevicePoint{depth, -depth};
}

// Page 0 stands for the current page. The return value only says whether the code is known, so it
// is true even when the text is left untouched.
bool CFormatterDriver::FormatPageField(int code, CCharString& text, int page) const {
    if (code == FIELD_PAGE_NUMBER && (m_options & OPTION_PAGE_NUMBERS))
        text = CPageStyle::NumberText(page ? page : m_current, m_style.m_numbering).c_str();
    return code >= FIELD_PAGE_NUMBER && code <= FIELD_LAST;
}

uint32_t CFormatterDriver::GetDisplayFlags() const {
    uint32_t flags = 0;
    if (m_outputFlags & OUTPUT_NO_BACKGROUNDS)
        flags |= kNoBackgroundsDisplay;
    if (m_outputFlags & OUTPUT_NO_ERASE)
        flags |= kNoEraseDisplay;
    return flags;
}

CFormatterDriver::PageRecord& CFormatterDriver::GetPageRecord(int page) {
    // Growing the vector may leave empty slots for pages that were skipped. The records sit behind
    // pointers, so references to them survive the growth.
    const size_t index = static_cast<size_t>(std::max(page - m_first, 0));
    if (index >= m_pages.size())
        m_pages.resize(index + 1);
    if (!m_pages[index]) {
        m_pages[index] = std::make_unique<PageRecord>();
        // The text goes on where the page before ended.
        if (index > 0 && m_pages[index - 1] && (m_pages[index - 1]->flags & PageRecord::END_STORED))
            m_pages[index]->start = m_pages[index - 1]->end;
        AddAreas(*m_pages[index], std::max(page, m_first));
    }
    return *m_pages[index];
}

CFormatterDriver::PageRecord* CFormatterDriver::FindPageRecord(int page) {
    const int index = std::max(page - m_first, 0);
    return index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

bool CFormatterDriver::IsPageLaidOut(int page) const {
    return page - m_first < static_cast<int>(m_pages.size());
}

FixRect CFormatterDriver::RecordRect(const PageRecord& record) {
    return FixRect{record.origin.x, record.origin.y, record.origin.x + record.width, record.origin.y - record.height};
}

FixRect CFormatterDriver::GetPageBox(int page) {
    const PageRecord* record = FindPageRecord(page);
    return record && (record->flags & PageRecord::ORIGIN_SET) ? RecordRect(*record) : FixRect{};
}

// The end goes to the current page, which is why m_current must be set before a body is attached.
void CFormatterDriver::SetPageEnd(const CCharString& position) {
    if (PageRecord* record = FindPageRecord(m_current)) {
        record->end = position;
        record->flags |= PageRecord::END_STORED;
    }
}

void CFormatterDriver::SetPageText(const CCharString& position, int area, int page) {
    PageRecord& record = GetPageRecord(page);
    if (area == CPageStyle::AREA_HEADER || area == CPageStyle::AREA_FOOTER) {
        // An area the page does not have drops its position; it does not fall through to the
        // body's start.
        if (PageArea* made = (area == CPageStyle::AREA_HEADER ? record.header : record.footer).get())
            made->start = position;
        return;
    }
    record.start = position;
}

int CFormatterDriver::GetPagesLaidOut() const {
    return static_cast<int>(std::count_if(m_pages.begin(), m_pages.end(), [](const auto& record) {
        return record && (record->flags & PageRecord::END_STORED);
    }));
}

FixRect CFormatterDriver::GetPageRect(const CPageLoop*) const {
    return m_pageRect;
}

void CFormatterDriver::TakeUnprintable(int32_t&, int32_t&, int32_t&, int32_t&, const CPageLoop*) const {}

FixRect CFormatterDriver::TextArea(int page, const FixRect& pageRect, const CPageLoop* loop) const {
    const auto scaled = [&](int32_t bigPoints) { return m_device.ScaleToDevice(m_editor.get(), bigPoints); };
    int32_t left = scaled(m_style.m_left);
    int32_t right = scaled(m_style.m_right);
    int32_t top = scaled(m_style.m_top);
    int32_t bottom = scaled(m_style.m_bottom);
    // Mirrored pages swap the side margins on even pages only.
    if (m_style.m_mirrored && page % 2 == 0)
        std::swap(left, right);
    TakeUnprintable(left, top, right, bottom, loop);
    const int32_t minimum = scaled(MinimumTextArea());
    FitMargins(left, right, pageRect.right - pageRect.left, minimum);
    // Y grows upward, so the height is top minus bottom. Bottom is passed as the first margin, the
    // one that gives up the odd unit.
    FitMargins(bottom, top, pageRect.top - pageRect.bottom, minimum);
    return FixRect{pageRect.left + left, pageRect.top - top, pageRect.right - right, pageRect.bottom + bottom};
}

// Rectangles that do not meet give crossed edges, which IsEmpty recognises.
FixRect CFormatterDriver::Intersect(const FixRect& a, const FixRect& b) {
    return FixRect{std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

bool CFormatterDriver::GoToPage(int page, const CPageLoop* loop, bool force) {
    if (page == m_current && !force)
        return true;
    if (page < m_first) {
        m_current = page;
        return true;
    }
    const PageRecord* record = FindPageRecord(page);
    // A known start allows a direct jump: stepping back to the page before makes LayoutNextPage
    // lay out just this one.
    if (record && !record->start.IsEmpty()) {
        m_current = page - 1;
        LayoutNextPage(true, loop);
        return m_current == page;
    }
    // Without a known start, going back means laying out again from the first page.
    if (page < m_current)
        m_current = m_first - 1;
    // Only the page asked for is laid out with remeasure true. The loop ends early when the text
    // does, leaving m_current short of the page.
    while (m_current < page && LayoutNextPage(m_current + 1 == page, loop)) {
    }
    return m_current == page;
}

bool CFormatterDriver::UpdatePage(int page, const CPageLoop* loop, bool force) {
    PageRecord* record = page >= m_first ? FindPageRecord(page) : nullptr;
    if (!record || !(record->flags & PageRecord::ORIGIN_SET))
        return true;
    // Must be read before m_lastPage is reset below, since the return value depends on it.
    const bool wasLast = m_lastPage == page;
    // The edit may have moved where every later page starts and where the text ends.
    m_pages.resize(static_cast<size_t>(page - m_first + 1));
    // While the old last page stood, LayOutBody would refuse the pages after it, even if the edit
    // made the text longer.
    if (m_lastPage >= page)
        m_lastPage = NO_LAST_PAGE;
    const FixRect pageRect = GetPageRect(loop);
    // Only the size is compared; a page rectangle that has merely moved keeps the stored text
    // area.
    const bool resized = pageRect.right - pageRect.left != record->page.right - record->page.left ||
                         pageRect.top - pageRect.bottom != record->page.top - record->page.bottom;
    if (force || resized) {
        if (!GoToPage(page, loop, true))
            return false;
    } else {
        m_current = page;
        AttachBody(*record);
    }
    return !wasLast || m_lastPage == page;
}

CFormatterDriver::PageRecord* CFormatterDriver::LayOutBody(const CPageLoop* loop, FixRect& pageRect) {
    const int page = m_current + 1;
    // Past the end of the text there is no page: laying one out would show the last page's end again.
    if (page > m_lastPage)
        return nullptr;
    PageRecord& record = GetPageRecord(page);
    pageRect = GetPageRect(loop);
    const FixRect text = TextArea(page, pageRect, loop);
    // Set before the body is attached, so that the end found during layout is stored in this
    // page's record.
    m_current = page;
    record.page = pageRect;
    record.origin = DevicePoint{text.left, text.top};
    record.width = text.right - text.left;
    record.height = text.top - text.bottom;
    record.flags |= PageRecord::ORIGIN_SET;
    AttachBody(record);
    return &record;
}

void CFormatterDriver::AttachBody(PageRecord& record) {
    const CBox box{record.height, 0, record.width};
    // The editor's entry on the device's render state holds its origin; the drawing places it at the page.
    m_device.SetOrigin(m_editor.get(), DevicePoint{record.width, -record.height});
    // The editor gets the address of the record's start, not a copy made here, so the record must
    // exist before this call.
    m_editor->AttachToPage(&m_device, m_pageContext.get(), &box, &record.start, m_host);
}

bool CFormatterDriver::LayoutNextPage(bool, const CPageLoop* loop) {
    if (m_current + 1 < m_first) {
        ++m_current;
        return false;
    }
    FixRect pageRect;
    return LayOutBody(loop, pageRect) != nullptr;
}

void CFormatterDriver::DrawBody(const PageRecord& record, const FixRect& clip, bool fill) {
    const FixRect area = Intersect(RecordRect(record), clip);
    // The secondary point and the clip belong to the device's state for this editor; both are
    // saved and put back, also when nothing of the page lies inside the clip.
    const DevicePoint saved = m_device.GetSecondaryPoint(m_editor.get());
    m_device.SetSecondaryPoint(m_editor.get(), record.origin);
    const FixRect previous = m_device.ClipToRect(m_editor.get(), area);
    if (!IsEmpty(area)) {
        if (fill)
            m_device.FillBackground(m_editor.get(), {area.left, area.top}, {area.right, area.bottom});
        m_editor->SetPageContext(area.left, area.top, area.right, area.bottom, m_pageContext.get());
    }
    m_device.ClipToRect(m_editor.get(), previous);
    m_device.SetSecondaryPoint(m_editor.get(), saved);
}

bool CFormatterDriver::DrawPage(const FixRect& clip) {
    // A page before the first has nothing to draw and counts as drawn.
    if (m_current < m_first)
        return true;
    const PageRecord* record = FindPageRecord(m_current);
    if (!record || !(record->flags & PageRecord::ORIGIN_SET))
        return false;
    DrawBody(*record, clip, true);
    return true;
}
