#pragma once

#include <QObject>
#include <chrono>
#include <optional>

class CTesvikView;
class QEventLoop;

// Times the frames of a document view: a frame is a paint of the view that leaves nothing more for it to draw (no
// invalid region, no collected area waiting for a later paint). It watches the view's paint events and notes when
// each has finished.
class CFrameClock : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit CFrameClock(CTesvikView& view);
    CFrameClock(const CFrameClock&) = delete;
    CFrameClock& operator=(const CFrameClock&) = delete;
    ~CFrameClock() override;

    // The end of the first frame finished at or after `since`, running the event loop until there is one; nothing
    // when none came within the limit.
    std::optional<Clock::time_point> WaitForFrame(Clock::time_point since, std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTesvikView& m_view;
    std::optional<Clock::time_point> m_lastFrame;
    Clock::time_point m_since;
    QEventLoop* m_waiting = nullptr;
    bool m_inPaint = false;
};
