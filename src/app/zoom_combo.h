#pragma once

#include <QComboBox>

// The zoom box of the main tool bar: zoom percentages of the resource library within the active view's range,
// refilled when it takes the focus, and a typed percentage taken with Enter.
class CZoomCombo : public QComboBox {
public:
    explicit CZoomCombo(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    // Lists the values of the resource library within the range and selects the current text (a text below 100
    // given a leading blank first, so that it matches the list's form).
    void Refill();
    // Adds " 75%"-style text of n when it lies in the range; the new index, or -1.
    int AddPercent(int n);
    // Selects the entry of that text (case ignored), adding a text that is missing and not empty.
    void SelectText(const QString& text);
    // Enter: a typed percentage within the range becomes the active view's zoom; one outside it is refused with a
    // message and the view's zoom is shown again.
    void OnEnter();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_minimum = 50;
    int m_maximum = 400;
};

// The leading decimal number of a text, after blanks; 0 when it starts with none.
int LeadingNumber(const QString& text);
