#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <cstdint>
#include <memory>

class CChoiceGroup;
class CSpinEdit;
class QCheckBox;
class QLabel;

// The number and the letter of a numbered TeX field. The number is 0 for none.
class CTexFieldOptionsDlg : public CZJCustomDlg {
public:
    enum : int {
        TEMPLATE_ID = 6313,
        CONTROL_NUMBER_LABEL = 6011,
        CONTROL_NUMBER = 6035,
        // The letters 'm', 't' and 'b', in this order from the first.
        CONTROL_LETTER_FIRST = 6074,
        CONTROL_USE_NUMBER = 6100,
        CONTROL_NUMBER_SPIN = 6207,
    };
    enum : int { NUMBER_MIN = 1, NUMBER_MAX = 10000 };

    CTexFieldOptionsDlg(uint16_t number, char letter, QWidget* parent);
    ~CTexFieldOptionsDlg() override;

    // Runs the dialog over the parent; the choices are taken back on OK.
    static bool Choose(uint16_t& number, char& letter, QWidget* parent);

    uint16_t GetNumber() const { return m_number; }
    char GetLetter() const { return m_letter; }
    QCheckBox* UseNumber() const { return m_useNumber; }
    CSpinEdit* NumberField() const { return m_field; }

    // OK: a bad number is reported and the dialog stays.
    void accept() override;

private:
    void ShowNumberState();

    uint16_t m_number;
    char m_letter;
    QCheckBox* m_useNumber;
    QLabel* m_label;
    CSpinEdit* m_field;
    std::unique_ptr<CChoiceGroup> m_letters;
};
