#pragma once

#include <functional>
#include <vector>

class QButtonGroup;
class QLayout;
class QRadioButton;
class QWidget;

// A row of radio buttons made from one string of "\n"-separated texts, with control ids counting up from the first;
// exactly one is checked at a time. The dialog lays the buttons out.
class CChoiceGroup {
public:
    CChoiceGroup(QWidget* parent, unsigned textId, int firstId);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton* Button(int index) const;
    // The checked button's index, 0 when none is.
    int GetIndex() const;
    // Checks the button of the index; another index checks the first.
    void SetIndex(int index);
    // Adds the buttons to the layout, one below the other.
    void AddTo(QLayout& layout) const;
    // Calls the handler with the index of each button the user clicks.
    void OnChosen(std::function<void(int)> handler) const;

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
};
