/*
 * Stands between an editor view and the block that holds its layout, passing on drawing, refresh,
 * hit tests, caret queries and scroll queries. It adds what the block does not keep itself: the
 * shared format state, the origin read from the device, and a fresh paragraph cursor for a
 * refresh. Without a block, drawing does nothing and queries answer false or zero. A caret flag,
 * raised by moving the origin or drawing a rectangle, is collected through TakeCaretDirty.
 */
#include "editing/layout_manager.h"

#include "document/objects/output_device.h"
#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "storage/doc_content.h"
#include "storage/document_host.h"
#include "storage/para_cursor.h"
#include "storage/style_table.h"

// The format state is made before an editor is known; SetEditor supplies the view later.
CLayoutManager::CLayoutManager(CDocContent* content, CDocStyleTable& styles, COutputDevice& device,
                               CEditController* document)
    : m_content(content), m_styles(styles), m_device(device),
      m_state(std::make_unique<CTagFormatState>(styles, device, nullptr)), m_document(document) {}

// Defined here, where the included headers complete the type that m_state owns; deleting through a
// unique_ptr needs that.
CLayoutManager::~CLayoutManager() = default;

// The editor pointer is also the key for the device's secondary point, so changing the editor
// changes which origin the drawing methods read.
CEditController* CLayoutManager::SetEditor(CEditController* editor, int editorId) {
    m_editor = editor;
    m_editorId = editorId;
    m_state->SetView(editor);
    return editor;
}

void CLayoutManager::SetOrigin(DevicePoint origin) {
    m_origin = origin;
    m_caretDirty = true;
}

// Reading clears the flag: a second call in a row returns false until something raises it again.
bool CLayoutManager::TakeCaretDirty() {
    const bool dirty = m_caretDirty;
    m_caretDirty = false;
    return dirty;
}

// Null when there is no content, since the service is reached through the content's document host.
CMessageService* CLayoutManager::GetMessageService() const {
    return m_content ? MessageServiceOf(m_content->GetDocumentHost()) : nullptr;
}

CAppServices* CLayoutManager::GetAppServices() const {
    return m_content ? AppServicesOf(m_content->GetDocumentHost()) : nullptr;
}

LayoutKey CLayoutManager::Key() const {
    return m_editor;
}

CParaCursor CLayoutManager::NewCursor() const {
    return CParaCursor(m_content, m_document, &m_styles);
}

// Read from the device on each call and not from m_origin, which SetOrigin stores.
DevicePoint CLayoutManager::Origin() const {
    return m_device.GetSecondaryPoint(Key());
}

void CLayoutManager::DrawRect(int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                              CPageContext* page) {
    if (!m_block)
        return;
    CBusyScope busy(GetMessageService());
    // The page has to be in the format state before the block draws with that state.
    m_state->SetPage(page);
    DevicePoint origin = Origin();
    m_block->Draw(*m_state, origin, false, FixRect{clipLeft, clipTop, clipRight, clipBottom}, page);
    m_caretDirty = true;
}

// Unlike DrawRect, this leaves the caret flag as it was and the format state on its current page.
void CLayoutManager::DrawRange(const CEditRange* caret, bool reversed, const CEditRange& start, const CEditRange& end) {
    if (!m_block)
        return;
    CBusyScope busy(GetMessageService());
    DevicePoint origin = Origin();
    m_block->DrawRange(*m_state, caret, reversed, start, end, origin, false);
}

bool CLayoutManager::Refresh(int reason, const FixRect& update) {
    if (!m_block)
        return false;
    CBusyScope busy(GetMessageService());
    // The format state is invalidated before the block uses it again, so the refresh does not
    // start from what an earlier pass left there.
    m_state->Invalidate(false);
    CParaCursor cursor = NewCursor();
    return m_block->Refresh(reason, *m_state, cursor, update);
}

bool CLayoutManager::HitTest(CEditRange& range, DevicePoint point) {
    return m_block && m_block->HitTest(range, *m_state, point, false);
}

int16_t CLayoutManager::HitTestRange(CEditRange& range, CEditRange& second, DevicePoint point) {
    if (!m_block)
        return 0;
    const DevicePoint origin = Origin();
    // Makes the point relative to the last box, whose bottom edge lies at the origin. With origin
    // (100, 50), height 20 and point (110, 45), the result is (10, 15).
    const DevicePoint at{point.x - origin.x, m_lastBox.height + point.y - origin.y};
    // Points exactly on the far edges still count as inside. Only these two sides are tested here;
    // negative coordinates go on to the block.
    if (at.y > m_lastBox.height || at.x > m_lastBox.width)
        return 0;
    return m_block->HitTestRange(range, second, *m_state, at, false);
}

bool CLayoutManager::GetPositionPoint(CEditRange& range, DevicePoint& point) {
    return m_block && m_block->GetPositionPoint(range, *m_state, false, point);
}

bool CLayoutManager::GetCaretRect(CEditRange& range, DevicePoint& point, CBox& box) {
    if (!m_block)
        return false;
    // The block measures the caret with the shared state, so the range's paragraph is set there
    // first.
    m_state->SetParagraph(range.GetBoundParagraph());
    return m_block->GetCaretRect(range, *m_state, false, point, box);
}

// Without a block the result is 0 and the point and box keep the caller's values.
uint16_t CLayoutManager::GetCaretPlacement(const CEditRange& range, DevicePoint& point, CBox& box) {
    return m_block ? m_block->GetCaretPlacement(range, point, box) : 0;
}

bool CLayoutManager::IsPositionVisible(const CEditRange& range) {
    return m_block && m_block->IsPositionVisible(range);
}

int CLayoutManager::GetScrollInfo(int& position, int& end, int& total) {
    if (m_block)
        return m_block->GetScrollInfo(position, end, total);
    // The outputs are zeroed so that a caller who ignores the result still reads defined values.
    position = end = total = 0;
    return 0;
}

int32_t CLayoutManager::GetSingleLineScrollOffset() {
    return m_block ? m_block->GetSingleLineScrollOffset() : 0;
}

bool CLayoutManager::HasPendingRedraw() {
    return m_block && m_block->HasPendingRedraw();
}
