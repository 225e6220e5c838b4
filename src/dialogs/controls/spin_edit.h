#pragma once

#include "dialogs/controls/micro_ctl.h"
#include "foundation/char_string.h"
#include "foundation/unit_value.h"

#include <QLineEdit>
#include <QPointer>
#include <cstdint>

class QLabel;

// The number field of the dialogs: a line edit with a spin control at its right. It holds minimum, maximum, value
// and step as unit values and a display mode (the unit codes of CUnitValue). Typing only marks the edit modified;
// every read parses the text first when it is. A bad text never changes the value: the entry flags say why, and the
// dialog decides when to report it.
class CSpinEdit : public QLineEdit, public CSpinButtonOwner {
public:
    // Characters of the text that are read.
    enum : int { READ_LENGTH = 15 };
    // The spin control's place: this far right of the edit, this wide.
    enum : int { BUTTON_GAP = 3, BUTTON_WIDTH = 16 };

    // Minimum 1, maximum 31680, value 1, step 1, mode 0, no decimals, nothing accepted, wrap on, active.
    explicit CSpinEdit(QWidget* parent);
    ~CSpinEdit() override;

    virtual void SetActive(bool active);
    // The value takes the maximum (minimum) when of the same kind.
    virtual void GoToMax();
    virtual void GoToMin();
    virtual void ShowButton(bool show);

    // Shows or hides the edit and its spin control.
    void Show(bool show);
    // Whole numbers in the mode's integer scale; the accepted-entry mask says which entry flags are no error.
    void SetValues(int32_t minimum, int32_t maximum, int32_t value, bool wrap, uint16_t accepted, int mode);
    // The same from texts, each parsed in the mode (a unit word in a text wins for that text).
    void SetValuesFromText(const CCharString& minimum, const CCharString& maximum, const CCharString& value, bool wrap,
                           uint16_t accepted, int mode);
    // Decimals -1 take the mode's default; a step below 1 the mode's default step.
    void SetMode(int mode, int decimals, int32_t step);
    // A null step text takes the mode's default step, read in the mode itself.
    void SetModeAndStepText(int mode, const char* step, int decimals);
    // The number in the scale of `mode` (0: the field's own mode when that is 5 or above).
    void SetValue(int32_t value, bool redisplay, int mode);
    void SetValueText(const CCharString& text, bool redisplay);
    void SetRange(int32_t minimum, int32_t maximum);
    void GetRange(int32_t& minimum, int32_t& maximum) const;
    void GetRangeTexts(CCharString& minimum, CCharString& maximum, int& mode) const;
    // The value in the field's integer scale; false when the entry is not acceptable or out of range.
    bool GetValue(int32_t& value);
    bool GetValueInMode(int32_t& value, int mode);
    // A length's value in its own scale (1/256 twip), without rounding to whole units.
    bool GetFineValue(int32_t& value);
    void SetFineValue(int32_t value, bool redisplay);
    // The value as text in the mode, without (GetValueText) or with (GetValueTextEx) the unit word.
    bool GetValueText(CCharString& text, int decimals);
    bool GetValueTextEx(CCharString& text, int decimals);
    // Parses the text; false when the entry is not acceptable (the value stays).
    bool ReadText();
    // Shows the value, unless the entry is not acceptable.
    void ShowValue();
    // Clamps or wraps the value and enables the spin buttons.
    void UpdateButtons();
    // Parses the text; false, with the text selected, unless acceptable and within the range.
    bool Validate();
    bool IsIntegerEntry();
    void FocusAndSelect();
    // Reports the bad entry with the label's text as the field's name, then focuses and selects the text.
    void ReportInvalid(QWidget* dialog, const QLabel* label);
    void ReportInvalidEx(QWidget* dialog, const QLabel* label);

    void StepUp();
    void StepDown();
    void OnSpin(bool down) override;
    void OnSpinEnd() override;

    uint16_t GetEntryFlags() const { return m_entryFlags; }
    int GetMode() const { return m_mode; }
    int GetDecimals() const { return m_decimals; }
    const CUnitValue& GetStep() const { return m_step; }
    CMicroCtl& GetButton() { return *m_button; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsAcceptable() const { return (m_entryFlags & ~m_accepted) == 0; }
    void ReadIfModified();
    void CheckRange();
    void PlaceButton();
    void Step(bool up);

    CUnitValue m_minimum;
    CUnitValue m_maximum;
    CUnitValue m_value;
    CUnitValue m_step;
    int m_mode = 0;
    bool m_wrap = true;
    int m_decimals = 0;
    uint16_t m_accepted = 0;
    uint16_t m_entryFlags = 0;
    bool m_active = true;
    QPointer<CMicroCtl> m_button;
};
