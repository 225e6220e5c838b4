#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>

// What a spin control tells its field: one step up or down, and the end of a press.
class CSpinButtonOwner {
public:
    virtual void OnSpin(bool down) = 0;
    virtual void OnSpinEnd() = 0;

protected:
    ~CSpinButtonOwner() = default;
};

// The small two-button spin control beside a number field. A press steps once at once, again after 500 ms and then
// every 20 ms while the pointer stays on the button; off the button the steps pause without ending the press.
class CMicroCtl : public QWidget {
public:
    enum : uint16_t {
        UPPER_DISABLED = 0x01,
        UPPER_PRESSED = 0x04,
        UPPER_TRACKED = 0x08,
        LOWER_DISABLED = 0x10,
        LOWER_PRESSED = 0x40,
        LOWER_TRACKED = 0x80,
    };
    enum : int { FIRST_REPEAT_MS = 500, REPEAT_MS = 20 };

    explicit CMicroCtl(QWidget* parent);

    void SetOwner(CSpinButtonOwner* owner) { m_owner = owner; }
    // Disabling a button stops a running repeat.
    void EnableButtons(bool upper, bool lower);
    uint16_t GetFlags() const { return m_flags; }
    QRect UpperRect() const { return m_upper; }
    QRect LowerRect() const { return m_lower; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnTimer();
    void StopTimer();
    void DrawButton(QPainter& painter, const QRect& rect, bool upper) const;

    CSpinButtonOwner* m_owner = nullptr;
    uint16_t m_flags = 0;
    QRect m_upper;
    QRect m_lower;
    int m_separator = 0;
    // 0 none, 1000 the first delay, 1001 the repeat.
    int m_timerId = 0;
    QTimer m_timer;
};
