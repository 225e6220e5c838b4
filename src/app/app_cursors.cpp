/*
 * Turns two nesting counters into at most one Qt override cursor. The counters act only on their
 * steps between 0 and 1, and Apply alone touches Qt's cursor stack, with m_shown telling whether
 * an entry of this object is on it.
 */
#include "app/app_cursors.h"

#include <QGuiApplication>

CAppCursors::~CAppCursors() {
    Apply(std::nullopt);
}

void CAppCursors::SetWaitCursor(bool on) {
    if (on) {
        if (m_waitLevel++ == 0)
            ShowBusyCursor(true, KIND_HOURGLASS);
    } else if (m_waitLevel > 0 && --m_waitLevel == 0) {
        ShowBusyCursor(false, KIND_HOURGLASS);
    }
}

int CAppCursors::SetEngineBusyCursor(bool on) {
    if (on) {
        if (m_busyLevel++ == 0)
            ShowBusyCursor(true, KIND_ENGINE);
    } else if (m_busyLevel > 0 && --m_busyLevel == 0) {
        ShowBusyCursor(false, KIND_ENGINE);
    }
    return m_busyLevel;
}

void CAppCursors::ShowBusyCursor(bool on, int kind) {
    if (kind != KIND_HOURGLASS && kind != KIND_ENGINE)
        return;
    // The caller has already lowered its level. With wait at 1 and busy just back at 0, the call
    // goes on and sets the cursor again.
    if (!on && m_busyLevel == 0 && m_waitLevel == 0) {
        Apply(std::nullopt);
        return;
    }
    // The engine's own cursor joins with the choice of engines; until then an engine shows the hourglass too.
    Apply(QCursor(Qt::WaitCursor));
}

void CAppCursors::Apply(const std::optional<QCursor>& cursor) {
    if (cursor) {
        // Replacing the entry instead of pushing a second keeps one restore enough.
        if (m_shown)
            QGuiApplication::changeOverrideCursor(*cursor);
        else
            QGuiApplication::setOverrideCursor(*cursor);
    } else if (m_shown) {
        QGuiApplication::restoreOverrideCursor();
    }
    m_shown = cursor;
}
