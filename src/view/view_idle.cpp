#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "editing/edit_controller.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/fix_geometry.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"
#include "view/view_text.h"

bool CViewPainter::RepaintPending(bool post) {
    if (m_pendingArea.IsEmpty())
        return false;
    if (post) {
        CCommandMessage repaint(CTesvikView::CODE_REPAINT_PENDING, nullptr);
        m_view.PostRequest(repaint, CViewServices::POST_TO_WINDOW);
        return true;
    }
    const ViewRect area = m_pendingArea;
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    m_view.InvalidateRect(area, true);
    m_pendingArea = ViewRect{};
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
    return true;
}

bool CViewPainter::RunIdleLayout() {
    m_idlePending = false;
    CEditController* editor = m_view.GetEditor();
    if (!editor)
        return false;
    m_view.GetText().SyncCharMapFont(editor);
    if (CViewRenderState* state = m_view.GetRenderState(nullptr))
        state->m_laidOut = true;
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    if (!m_pendingArea.IsEmpty() && m_view.GetDrawingDC()) {
        const ViewRect area = m_view.GetDrawingDC()->DPtoLP(m_pendingArea);
        editor->RedrawUpdate(nullptr, FixRect{area.left, area.top, area.right, area.bottom});
    }
    m_lastIdle = std::chrono::steady_clock::now();
    const bool finished = !editor->HasPendingRedraw();
    if (finished)
        m_pendingArea = ViewRect{};
    else
        RepaintPending(false);
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
    return finished;
}

bool CTesvikView::IsEditorIdle() const {
    return m_editor && m_editor->HasPendingRedraw();
}

void CTesvikView::SaveDisplaySettings() {
    CViewRenderState* state = GetRenderState(nullptr);
    if (!g_Settings || !state || !m_source.document)
        return;
    const bool sub = IsSubDocument();
    if (!sub)
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_CHILD_MAXIMIZED, IsParentMaximized() ? 1 : 0,
                           SETTINGS_LEVEL_USER);
    if (m_source.document->IsReadOnly())
        return;
    // What the document keeps for itself is no default for the windows of other documents.
    const CTesvikDoc* owner = m_source.owner;
    if (!(owner && owner->KeepsOwnDisplayFlags()))
        g_Settings->SetInt(SECTION_MAIN_WINDOW,
                           sub ? KEY_MAIN_WINDOW_PANE_DISPLAY_FLAGS : KEY_MAIN_WINDOW_DISPLAY_FLAGS,
                           static_cast<int>(state->m_displayFlags), SETTINGS_LEVEL_USER);
    if (!(owner && owner->KeepsOwnZoom()))
        g_Settings->SetInt(SECTION_MAIN_WINDOW, sub ? KEY_MAIN_WINDOW_PANE_ZOOM : KEY_MAIN_WINDOW_ZOOM, state->m_zoom,
                           SETTINGS_LEVEL_USER);
}
