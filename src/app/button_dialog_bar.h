#pragma once

#include <QComboBox>
#include <QToolBar>
#include <functional>
#include <vector>

class CDialogBarPanel;
class QMainWindow;
class QToolButton;

// A combo box of a dialog bar whose list is made anew each time it takes the focus or opens.
class CRefillCombo : public QComboBox {
public:
    CRefillCombo(QWidget* parent, int id, std::function<void()> refill);
    int GetId() const { return m_id; }
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    int m_id;
    std::function<void()> m_refill;
};

// A dialog bar: a tool bar holding a picture button and combo boxes, docked at the top or bottom only. Its width is
// its template's, 8 pixels more with large buttons; the combo boxes keep to its right edge.
class CButtonDialogBar : public QToolBar {
public:
    // The bitmaps of the button, small and large: normal and pressed.
    struct Bitmaps {
        int normal, selected, largeNormal, largeSelected;
    };

    CButtonDialogBar(QMainWindow& frame, int barId, int caption, int width, unsigned command, const Bitmaps& bitmaps);

    // Loads the button's pictures of the size and sizes the bar; false when a picture is missing.
    bool Arrange(bool large);
    // Enables or disables the button and the combo boxes.
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    // Tool tips of the button on or off.
    void SetToolTips(bool on);
    QToolButton* GetButton() const { return m_button; }
    // The width the bar asks for.
    int GetWidth() const;
    CRefillCombo* GetCombo(int id) const;

protected:
    CRefillCombo* AddCombo(int id, int width, std::function<void()> refill);

private:
    CDialogBarPanel* m_panel = nullptr;
    QToolButton* m_button = nullptr;
    std::vector<CRefillCombo*> m_combos;
    Bitmaps m_bitmaps;
    int m_width;
    bool m_enabled = true;
};
