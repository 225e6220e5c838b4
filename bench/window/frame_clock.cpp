#include "frame_clock.h"

#include "view/tesvik_view.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>

CFrameClock::CFrameClock(CTesvikView& view) : m_view(view) {
    m_view.installEventFilter(this);
}

CFrameClock::~CFrameClock() {
    m_view.removeEventFilter(this);
}

std::optional<CFrameClock::Clock::time_point> CFrameClock::WaitForFrame(Clock::time_point since,
                                                                        std::chrono::milliseconds limit) {
    // A paint made during the key's own handling may already have finished the frame.
    if (m_lastFrame && *m_lastFrame >= since)
        return m_lastFrame;
    QEventLoop loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    m_since = since;
    m_waiting = &loop;
    loop.exec();
    m_waiting = nullptr;
    if (m_lastFrame && *m_lastFrame >= since)
        return m_lastFrame;
    return std::nullopt;
}

bool CFrameClock::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_view || event->type() != QEvent::Paint || m_inPaint)
        return false;
    // A filter sees an event before its widget does: the clock delivers the paint itself to read the time after it.
    m_inPaint = true;
    static_cast<QObject&>(m_view).event(event);
    m_inPaint = false;
    if (m_view.HasPaintPending() || !m_view.GetPainter().GetPendingArea().IsEmpty())
        return true;
    m_lastFrame = Clock::now();
    if (m_waiting && *m_lastFrame >= m_since)
        m_waiting->quit();
    return true;
}
