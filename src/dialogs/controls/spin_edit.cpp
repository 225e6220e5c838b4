/*
 * Edits a number or a length in a chosen unit, with a spin button beside the field. Value, range
 * and step are kept as CUnitValue, and typed text is parsed only when a getter, a step or a check
 * asks for it. What parsing and range checks find collects in m_entryFlags, and the getters return
 * whether the field accepts that. A change to the value is followed by UpdateButtons and then
 * ShowValue, in that order, because UpdateButtons may still clamp or wrap the value.
 */
#include "dialogs/controls/spin_edit.h"

#include "dialogs/controls/entry_reports.h"
#include "platform/code_pages/ansi_text.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// Codes outside 0 to UNIT_LAST count as twips, so the other methods can rely on a known mode.
int ValidMode(int mode) {
    return mode >= 0 && mode <= UNIT_LAST ? mode : UNIT_TWIPS;
}

// The code whose unit is one of the mode's integer scale: twips for lengths and counts, the mode for numbers.
int IntegerScale(int mode) {
    return mode >= UNIT_PLAIN ? mode : UNIT_TWIPS;
}

// Decimals the field shows by default: none for counts and points, two for the other lengths.
int FieldDefaultDecimals(int mode) {
    // From UNIT_PLAIN on, the mode itself carries the decimals: UNIT_PLAIN + 2 shows two.
    return mode >= UNIT_PLAIN ? mode - UNIT_PLAIN : UnitDefaultDecimals(mode);
}

// Subtracts the stored numbers as they are, so both must be of the same kind; CheckRange tests
// that first.
CUnitValue Difference(const CUnitValue& a, const CUnitValue& b) {
    CUnitValue result = a;
    result.m_value = a.m_value - b.m_value;
    return result;
}

} // namespace

// The button lies outside the field's rectangle, so it is a child of the field's parent. A field
// without a parent owns the button itself and keeps it hidden.
CSpinEdit::CSpinEdit(QWidget* parent) : QLineEdit(parent), m_button(new CMicroCtl(parent ? parent : this)) {
    m_minimum.Set(1, UNIT_TWIPS);
    m_maximum.Set(31680, UNIT_TWIPS);
    m_value.Set(1, UNIT_TWIPS);
    int code = UNIT_TWIPS;
    m_step.Parse(CCharString(UnitDefaultStepText(UNIT_TWIPS)), code);
    m_button->SetOwner(this);
    m_button->setVisible(parent != nullptr);
}

CSpinEdit::~CSpinEdit() {
    // Usually the button belongs to the parent and would outlive the field, still calling it as
    // its owner.
    delete m_button.data();
}

// Sets the flag alone; the buttons follow only at the next UpdateButtons.
void CSpinEdit::SetActive(bool active) {
    m_active = active;
}

void CSpinEdit::GoToMax() {
    if (m_value.IsSameKind(m_maximum))
        m_value = m_maximum;
}

void CSpinEdit::GoToMin() {
    if (m_value.IsSameKind(m_minimum))
        m_value = m_minimum;
}

void CSpinEdit::ShowButton(bool show) {
    if (m_button)
        m_button->setVisible(show);
}

// The button is the field's sibling, so hiding the field would not hide it.
void CSpinEdit::Show(bool show) {
    setVisible(show);
    ShowButton(show);
}

void CSpinEdit::SetValues(int32_t minimum, int32_t maximum, int32_t value, bool wrap, uint16_t accepted, int mode) {
    mode = ValidMode(mode);
    m_minimum.Set(minimum, IntegerScale(mode));
    m_maximum.Set(maximum, IntegerScale(mode));
    m_value.Set(value, IntegerScale(mode));
    m_wrap = wrap;
    m_accepted = accepted;
    // Range, wrap and accepted flags must be in place by now, because SetMode calls UpdateButtons,
    // which fits the value to them. In an active field without wrap, 50 in a range of 1 to 31
    // becomes 31.
    SetMode(mode, -1, 0);
}

void CSpinEdit::SetValuesFromText(const CCharString& minimum, const CCharString& maximum, const CCharString& value,
                                  bool wrap, uint16_t accepted, int mode) {
    mode = ValidMode(mode);
    for (auto [target, text] : {std::pair{&m_minimum, &minimum}, {&m_maximum, &maximum}, {&m_value, &value}}) {
        // A fresh copy for each text, so whatever Parse does with the code for one cannot reach
        // the next.
        int code = mode;
        target->Parse(*text, code);
    }
    m_wrap = wrap;
    m_accepted = accepted;
    SetMode(mode, -1, 0);
}

void CSpinEdit::SetMode(int mode, int decimals, int32_t step) {
    m_mode = ValidMode(mode);
    // A number mode sets a lower limit: UNIT_PLAIN + 2 with decimals = -1 gives 2, with 3 gives 3.
    // For a length, a negative count picks the default.
    m_decimals = m_mode >= UNIT_PLAIN ? std::max(decimals, m_mode - UNIT_PLAIN)
                                      : (decimals >= 0 ? decimals : FieldDefaultDecimals(m_mode));
    if (step >= 1) {
        m_step.Set(step, IntegerScale(m_mode));
    } else {
        int code = m_mode >= UNIT_PLAIN ? m_mode : UNIT_TWIPS;
        m_step.Parse(CCharString(UnitDefaultStepText(m_mode)), code);
    }
    UpdateButtons();
    ShowValue();
    // ShowValue leaves a refused text in place, so the mark is cleared here too; otherwise a later
    // getter would read that old text over the new value.
    setModified(false);
}

// Unlike SetMode, takes the step as text in the mode's own unit, a null step meaning the default,
// and uses the given decimals without a lower limit.
void CSpinEdit::SetModeAndStepText(int mode, const char* step, int decimals) {
    m_mode = ValidMode(mode);
    m_decimals = decimals >= 0 ? decimals : UnitDefaultDecimals(m_mode);
    int code = m_mode;
    m_step.Parse(CCharString(step ? step : UnitDefaultStepText(m_mode)), code);
    UpdateButtons();
    ShowValue();
    setModified(false);
}

void CSpinEdit::SetValue(int32_t value, bool redisplay, int mode) {
    mode = ValidMode(mode);
    // UNIT_TWIPS stands for the field's own integer scale: in a field of mode UNIT_PLAIN, 5 is
    // stored as a plain 5 and not as a length.
    m_value.Set(value, mode == UNIT_TWIPS && m_mode >= UNIT_PLAIN ? m_mode : mode);
    if (redisplay) {
        UpdateButtons();
        ShowValue();
    }
}

void CSpinEdit::SetValueText(const CCharString& text, bool redisplay) {
    int code = m_mode;
    m_value.Parse(text, code);
    if (redisplay) {
        UpdateButtons();
        ShowValue();
    }
}

// Neither the value nor the buttons are adjusted here; the next UpdateButtons does that.
void CSpinEdit::SetRange(int32_t minimum, int32_t maximum) {
    m_minimum.Set(minimum, IntegerScale(m_mode));
    m_maximum.Set(maximum, IntegerScale(m_mode));
}

void CSpinEdit::GetRange(int32_t& minimum, int32_t& maximum) const {
    minimum = m_minimum.Get(IntegerScale(m_mode));
    maximum = m_maximum.Get(IntegerScale(m_mode));
}

void CSpinEdit::GetRangeTexts(CCharString& minimum, CCharString& maximum, int& mode) const {
    mode = m_mode;
    m_minimum.Format(minimum, m_mode, UnitDefaultDecimals(m_mode));
    m_maximum.Format(maximum, m_mode, UnitDefaultDecimals(m_mode));
}

bool CSpinEdit::GetValue(int32_t& value) {
    return GetValueInMode(value, IntegerScale(m_mode));
}

// `value` is filled even when the result is false, so the caller must test the result. CheckRange
// comes after the reading because ReadText replaces the flags.
bool CSpinEdit::GetValueInMode(int32_t& value, int mode) {
    ReadIfModified();
    mode = ValidMode(mode);
    value = m_value.Get(mode == UNIT_TWIPS && m_mode >= UNIT_PLAIN ? m_mode : mode);
    CheckRange();
    return IsAcceptable();
}

bool CSpinEdit::GetFineValue(int32_t& value) {
    ReadIfModified();
    // The stored number itself, without conversion to a unit.
    value = m_value.m_value;
    CheckRange();
    return IsAcceptable();
}

void CSpinEdit::SetFineValue(int32_t value, bool redisplay) {
    m_value.m_value = value;
    // UpdateButtons lets a value pass from one end of the range to the other only when m_plain is
    // zero.
    m_value.m_plain = 0;
    if (redisplay) {
        UpdateButtons();
        ShowValue();
    }
}

bool CSpinEdit::GetValueText(CCharString& text, int decimals) {
    ReadIfModified();
    m_value.Format(text, m_mode, decimals < 0 ? UnitDefaultDecimals(m_mode) : decimals);
    CheckRange();
    return IsAcceptable();
}

bool CSpinEdit::GetValueTextEx(CCharString& text, int decimals) {
    ReadIfModified();
    m_value.FormatWithUnit(text, m_mode, decimals < 0 ? UnitDefaultDecimals(m_mode) : decimals);
    CheckRange();
    return IsAcceptable();
}

bool CSpinEdit::ReadText() {
    CUnitValue read;
    // A length may be typed with its own unit ("5cm"); the field goes on showing its unit.
    int unit = m_mode;
    // Parsed into a separate value, so a refused text leaves m_value at the last good one. The new
    // flags replace the old ones, range flags included.
    const CCharString typed = ToAnsi(text().left(READ_LENGTH));
    m_entryFlags = m_mode >= UNIT_INCH && m_mode <= UNIT_POINT ? read.Parse(typed, unit) : read.ParseNumber(typed, m_mode);
    const bool acceptable = IsAcceptable();
    if (!acceptable)
        UpdateButtons();
    else if (read.IsSameKind(m_value))
        m_value = read;
    // Marks the text as read; until the next edit the getters go by m_value and the flags kept
    // from here.
    setModified(false);
    return acceptable;
}

void CSpinEdit::ShowValue() {
    // A refused text stays as typed, so the user can correct it.
    if (!IsAcceptable())
        return;
    CCharString shown;
    setText(FromAnsi(m_value.Format(shown, m_mode, m_decimals)));
}

// Also corrects m_value, not just the buttons. An inactive field returns early, with both buttons
// off and its value untouched.
void CSpinEdit::UpdateButtons() {
    if (!m_active) {
        if (m_button)
            m_button->EnableButtons(false, false);
        return;
    }
    bool upper = true;
    bool lower = true;
    if (!m_wrap) {
        if (m_value.IsSameKind(m_maximum) && m_value.m_value >= m_maximum.m_value) {
            upper = false;
            m_value = m_maximum;
        }
        if (m_value.IsSameKind(m_minimum) && m_value.m_value <= m_minimum.m_value) {
            lower = false;
            m_value = m_minimum;
        }
    } else {
        // Stepping past one end of the range arrives at the other.
        const bool whole = !m_value.m_plain;
        if (m_value.IsSameKind(m_maximum)) {
            // Only a value exactly one step past the end, with the low eight bits cleared, goes
            // round. With a maximum of 0x1F00 and a step of 0x100, 0x2000 becomes the minimum,
            // while 0x2500 is cut back to the maximum.
            if (whole && m_value.m_value == ((m_maximum.m_value + m_step.m_value) & ~0xFF))
                m_value = m_minimum;
            else if (m_value.m_value > m_maximum.m_value)
                m_value = m_maximum;
        }
        if (m_value.IsSameKind(m_minimum)) {
            if (whole && m_value.m_value == ((m_minimum.m_value - m_step.m_value) & ~0xFF))
                m_value = m_maximum;
            else if (m_value.m_value < m_minimum.m_value)
                m_value = m_minimum;
        }
    }
    if (m_button)
        m_button->EnableButtons(upper, lower);
}

bool CSpinEdit::Validate() {
    ReadText();
    // Stricter than CheckRange: the stored numbers are compared directly, with no allowance for an
    // excess too small to show.
    const bool inRange = m_value.IsSameKind(m_minimum) && m_value.IsSameKind(m_maximum) &&
                         m_minimum.m_value <= m_value.m_value && m_value.m_value <= m_maximum.m_value;
    if (IsAcceptable() && inRange) {
        UpdateButtons();
        ShowValue();
        return true;
    }
    setFocus();
    selectAll();
    return false;
}

bool CSpinEdit::IsIntegerEntry() {
    ReadIfModified();
    // Looks at the flags whether or not the field accepts them.
    return (m_entryFlags & (ENTRY_INVALID | ENTRY_DECIMAL)) == 0;
}

void CSpinEdit::FocusAndSelect() {
    if (!m_active)
        return;
    setFocus();
    selectAll();
}

void CSpinEdit::ReportInvalid(QWidget* dialog, const QLabel* label) {
    // Goes by the flags the last reading left, so it belongs after a getter that returned false. A
    // malformed text comes before unwanted decimals, and the range message covers the rest.
    const uint16_t refused = m_entryFlags & ~m_accepted;
    if (refused & ENTRY_INVALID)
        ReportInvalidEntry(dialog, label);
    else if (refused & ENTRY_DECIMAL)
        ReportNotInteger(dialog, label);
    else
        ReportRange(dialog, label, *this);
    FocusAndSelect();
}

void CSpinEdit::ReportInvalidEx(QWidget* dialog, const QLabel* label) {
    if (m_entryFlags & ~m_accepted & ENTRY_INVALID)
        ReportInvalidEntry(dialog, label);
    else
        ReportRangeWithUnit(dialog, label, *this);
    FocusAndSelect();
}

void CSpinEdit::Step(bool up) {
    if (!m_value.IsSameKind(m_step))
        return;
    CUnitValue result = m_value;
    // Taken before the step, as the figure the user sees now.
    const int32_t before = result.Quantize(m_decimals, m_mode);
    result.m_value += up ? m_step.m_value : -m_step.m_value;
    // The direction passed is opposite to the step's.
    result.SnapToStep(m_step, up ? -1 : 1);
    CUnitValue shown = result;
    // If the figure at the shown decimals has not changed, a second step is added so that the
    // press has a visible effect. The test works on a copy, which leaves the result itself
    // unrounded.
    if (shown.Quantize(m_decimals, m_mode) == before)
        result.m_value += up ? m_step.m_value : -m_step.m_value;
    m_value = result;
}

void CSpinEdit::StepUp() {
    Step(true);
}

void CSpinEdit::StepDown() {
    Step(false);
}

void CSpinEdit::OnSpin(bool down) {
    if (!m_active)
        return;
    // Typed text is read first, so the step starts from it; after a refused text it starts from
    // the last good value.
    ReadIfModified();
    down ? StepDown() : StepUp();
    // Drops the refused flags, since the stepped value replaces the text; with them still set,
    // ShowValue would not write it.
    m_entryFlags &= m_accepted;
    UpdateButtons();
    ShowValue();
}

void CSpinEdit::OnSpinEnd() {
    selectAll();
}

void CSpinEdit::ReadIfModified() {
    if (isModified())
        ReadText();
}

// Flags are only added here; ReadText replaces them and OnSpin masks them. An excess that
// quantizes to zero at the shown decimals is not reported.
void CSpinEdit::CheckRange() {
    if (m_value.IsSameKind(m_maximum) && m_value.m_value > m_maximum.m_value) {
        if (Difference(m_value, m_maximum).Quantize(m_decimals, m_mode) > 0)
            m_entryFlags |= ENTRY_ABOVE_MAX;
    } else if (m_value.IsSameKind(m_minimum) && m_value.m_value < m_minimum.m_value) {
        if (Difference(m_minimum, m_value).Quantize(m_decimals, m_mode) > 0)
            m_entryFlags |= ENTRY_BELOW_MIN;
    }
}

void CSpinEdit::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const uint16_t buttons = m_button ? m_button->GetFlags() : 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        // At the end of the range the button is disabled, and the key goes on to QLineEdit instead
        // of stepping.
        if (m_active && !(buttons & (down ? CMicroCtl::LOWER_DISABLED : CMicroCtl::UPPER_DISABLED))) {
            OnSpin(down);
            return;
        }
        break;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            event->key() == Qt::Key_Home ? GoToMin() : GoToMax();
            UpdateButtons();
            ShowValue();
        }
        // Without Ctrl the key is consumed as well, and the caret does not move.
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CSpinEdit::keyReleaseEvent(QKeyEvent* event) {
    const uint16_t buttons = m_button ? m_button->GetFlags() : 0;
    bool ends = false;
    switch (event->key()) {
    case Qt::Key_Up:
        ends = !(buttons & CMicroCtl::UPPER_DISABLED);
        break;
    case Qt::Key_Down:
        ends = !(buttons & CMicroCtl::LOWER_DISABLED);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        ends = true;
        break;
    default:
        break;
    }
    // Releases that come from auto-repeat are passed over, so a held key selects the text only
    // when it is really let go.
    if (m_active && ends && !event->isAutoRepeat()) {
        OnSpinEnd();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Only the field's own enabling counts: a dialog disabled while a message is up leaves its fields alone.
    const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
    if (event->type() == QEvent::EnabledChange && enabled != m_active) {
        SetActive(enabled);
        // Needed because Qt does not pass the field's enabling on to a sibling.
        UpdateButtons();
    }
}

void CSpinEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceButton();
}

void CSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void CSpinEdit::PlaceButton() {
    // The position is in the parent's coordinates, hence the test for a common parent. A field at
    // x = 10 and 50 wide puts the button at 60 + BUTTON_GAP.
    if (m_button && m_button->parentWidget() == parentWidget())
        m_button->setGeometry(x() + width() + BUTTON_GAP, y(), BUTTON_WIDTH, height());
}
