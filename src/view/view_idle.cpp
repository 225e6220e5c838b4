// The painter's idle step and the repaint of what it collected.

#include "editing/edit_controller.h"
#include "foundation/command_message.h"
#include "foundation/fix_geometry.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"
#include "view/view_text.h"

// With post set, the repaint is only requested and the area stays pending; otherwise it is
// invalidated now and cleared. Returns false when nothing was pending.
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
    m_view.GetPainter().InvalidateRect(area, true);
    m_pendingArea = ViewRect{};
    // Only a drawing opened here is closed here, so RunIdleLayout can call this inside its own.
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
    return true;
}

// Returns true once the editor has no redraw left, and false when work remains or there is no
// editor.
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
        // The pending area is kept in device units, while the editor redraws in logical ones.
        const ViewRect area = m_view.GetDrawingDC()->DPtoLP(m_pendingArea);
        editor->RedrawUpdate(nullptr, FixRect{area.left, area.top, area.right, area.bottom});
    }
    m_lastIdle = std::chrono::steady_clock::now();
    const bool finished = !editor->HasPendingRedraw();
    // A finished redraw has covered the pending area, so it is dropped; otherwise it is
    // invalidated for a later paint.
    if (finished)
        m_pendingArea = ViewRect{};
    else
        RepaintPending(false);
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
    return finished;
}
