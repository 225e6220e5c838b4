#include "app/program_resources.h"
#include "app/program_settings.h"
#include "editing/edit_controller.h"
#include "foundation/char_string.h"
#include "foundation/number_format.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"

#include <QMdiSubWindow>
#include <cstdio>

namespace {

// Window states of an entry.
enum : int { WINDOW_NORMAL = 0, WINDOW_MAXIMIZED = 1, WINDOW_MINIMIZED = 2 };

// The entry's value text: state, frame rectangle in the MDI area, the position range and the zoom.
CCharString MakeWorkspaceEntry(const QWidget& view, int zoom, int firstPosition, int lastPosition) {
    // The child frame: the MDI area's sub-window that holds the view, else the view's own window.
    const QWidget* frame = view.window();
    for (const QWidget* w = view.parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w)) {
            frame = w;
            break;
        }
    int state = WINDOW_NORMAL;
    if (frame->isMaximized())
        state = WINDOW_MAXIMIZED;
    else if (frame->isMinimized())
        state = WINDOW_MINIMIZED;
    QRect rect;
    if (state == WINDOW_NORMAL)
        rect = frame->geometry();
    const int right = state == WINDOW_NORMAL ? rect.x() + rect.width() : 0;
    const int bottom = state == WINDOW_NORMAL ? rect.y() + rect.height() : 0;
    char text[128];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d", state, rect.x(), rect.y(), right, bottom, firstPosition,
                  lastPosition, static_cast<uint16_t>(zoom));
    return CCharString(text);
}

} // namespace

void CTesvikView::WriteWorkspaceEntry(int windowNumber, int& positionCounter) {
    const int first = positionCounter;
    if (m_editor)
        m_editor->SaveWorkspacePositions(g_Settings.get(), positionCounter);
    const int last = positionCounter - 1;
    CSettingsKey key(SECTION_WORKSPACE, 0);
    key.SetKeyName(ResString(KEY_WORKSPACE_WINDOW) + IntToString(windowNumber));
    if (g_Settings)
        g_Settings->WriteValue(key, MakeWorkspaceEntry(*this, m_scrolling.GetZoom(), first, last), SETTINGS_LEVEL_USER);
}

bool CTesvikView::GetSelectionData(CCharString& label, std::string& data) {
    CByteBuffer block;
    if (!m_editor || !m_editor->GetPositionData(block, false))
        return false;
    // The description ends with its zero byte, which the request does not read.
    int length = block.GetLength();
    while (length > 0 && block.GetData()[length - 1] == 0)
        --length;
    data.assign(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(length));
    // A caret names no heading of its own: the history shows the document's name alone.
    label.Empty();
    return true;
}
