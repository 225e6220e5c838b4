#pragma once

#include <QPixmap>
#include <QWidget>

// The fraction dialogs' preview: numerator and denominator boxes, larger for size 1, the bar (none, thin or two
// pixels thick) and, for a generalized fraction with delimiters, the two delimiter pictures beside them.
class CFractionPreview : public QWidget {
public:
    enum : int { CONTROL_ID = 6158 };

    explicit CFractionPreview(QWidget* parent);

    void SetFraction(int bar, int size);
    // Null pictures draw no delimiters.
    void SetDelimiters(const QPixmap& left, const QPixmap& right);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_bar = 1;
    int m_size = 0;
    QPixmap m_left;
    QPixmap m_right;
};
