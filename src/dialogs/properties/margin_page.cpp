/*
 * Edits four margins held in whole points through fields that work in twentieths of a point and
 * show the chosen unit. The unit lives in the page style as the combo index plus one, is written
 * there as soon as it is chosen, and is read again each time the page becomes active. Leaving the
 * page checks each field's range first and then the sums against the paper. OK copies the fields
 * into the style and then writes the preamble slot from the style, so that order matters.
 */
#include "dialogs/properties/margin_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/page_setup_slots.h"
#include "editing/page_style.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>

namespace {

// The order left, right, top, bottom is shared with the control ids, the field array and the
// points array, so index 2 is the top margin in all of them.
int32_t* MarginOf(CPageStyle& style, int n) {
    int32_t* margins[] = {&style.m_left, &style.m_right, &style.m_top, &style.m_bottom};
    return margins[n];
}

} // namespace

CMarginPage::CMarginPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner)
    : CZJPropertyPage(6454, STRING_MARGIN_PAGE), m_style(style), m_preamble(preamble), m_owner(&owner) {}

// The ids run without a gap from LEFT_ID, so 6037 gives field 2, the top margin; an id outside the
// four gives null.
CSpinEdit* CMarginPage::GetField(int id) const {
    return id >= LEFT_ID && id <= BOTTOM_ID ? m_fields[id - LEFT_ID] : nullptr;
}

// Takes points and hands the field twentieths: 72 points become 1440, and the limit of 31680 is
// 1584 points.
void CMarginPage::SetUpLengthField(CSpinEdit& field, int points, int unit) {
    field.SetValues(0, MAX_TWIPS, points * TWIPS_PER_POINT, false, ENTRY_DECIMAL, unit);
    ShowInUnit(field, unit);
}

void CMarginPage::ShowInUnit(CSpinEdit& field, int unit) {
    // Only a typed entry is read: the shown text is rounded, and reading it back would change a value nobody touched.
    if (field.isModified())
        field.ReadText();
    // Points step by a whole point, the other units by a hundredth.
    if (unit == UNIT_POINT)
        field.SetModeAndStepText(unit, "1.0", -1);
    else
        field.SetModeAndStepText(unit, "0.01", 2);
}

void CMarginPage::OnInitDialog() {
    auto* layout = new QFormLayout(this);
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    layout->addRow(ResText(STRING_PAGE_UNITS), m_unit);
    const unsigned labels[4] = {STRING_MARGIN_LEFT, STRING_MARGIN_RIGHT, STRING_MARGIN_TOP, STRING_MARGIN_BOTTOM};
    for (int n = 0; n < 4; ++n) {
        m_fields[n] = MakePageSpin(this, LEFT_ID + n);
        QLabel* label = MakePageLabel(this, labels[n]);
        label->setBuddy(m_fields[n]);
        layout->addRow(label, SpinCell(m_fields[n]));
    }
    m_mirror = MakePageCheck(this, STRING_MIRROR_MARGINS, MIRROR_ID);
    layout->addRow(m_mirror);

    const int unit =
        m_style.m_option >= UNIT_INCH && m_style.m_option <= UNIT_POINT ? int{m_style.m_option} : int{UNIT_INCH};
    // Stored back so that a value outside the known units becomes inches, and m_option - 1 is a
    // valid combo index from here on.
    m_style.m_option = static_cast<uint8_t>(unit);
    m_unit->Fill(unit - 1);
    m_mirror->setChecked(m_style.m_mirrored);
    for (int n = 0; n < 4; ++n)
        SetUpLengthField(*m_fields[n], *MarginOf(m_style, n), unit);
    connect(m_unit, &QComboBox::activated, this, [this](int index) { OnUnitChanged(index); });
}

void CMarginPage::OnUnitChanged(int index) {
    m_style.m_option = static_cast<uint8_t>(index + 1);
    for (CSpinEdit* field : m_fields)
        ShowInUnit(*field, index + 1);
}

// The unit in the style may have changed while another page was active, so the combo and fields
// are brought up to it.
void CMarginPage::OnSetActive() {
    const QSignalBlocker quiet(m_unit);
    m_unit->setCurrentIndex(m_style.m_option - 1);
    for (CSpinEdit* field : m_fields)
        ShowInUnit(*field, m_style.m_option);
}

void CMarginPage::ReportRangeError(CSpinEdit& field, unsigned rangeText) {
    CCharString minimum;
    CCharString maximum;
    int mode = 0;
    field.GetRangeTexts(minimum, maximum, mode);
    // The limits are shown in the field's current unit, so the name is taken from the matching
    // combo entry.
    const CCharString unitName = ToAnsi(m_unit->itemText(m_style.m_option - 1));
    const CCharString text = FormatResString(rangeText, minimum.GetString(), maximum.GetString(), unitName.GetString());
    ShowMessageFor(this, MSG_WARNING, MSG_TEXT, text.GetString());
    field.FocusAndSelect();
}

// Margins that add up to exactly the paper size are refused too, since no text width would remain:
// on paper 612 points wide, 300 + 312 fails and 300 + 311 passes.
bool CMarginPage::LeaveRoomOnPaper(const int points[4]) {
    QPrinter printer(QPrinter::HighResolution);
    const QPageLayout paper = printer.pageLayout();
    const QSizeF size = paper.fullRect(QPageLayout::Point).size();
    const bool wide = points[0] + points[1] >= size.width();
    if (!wide && points[2] + points[3] < size.height())
        return true;
    const CCharString name = ToAnsi(paper.pageSize().name());
    CCharString width;
    CCharString height;
    CUnitValue length;
    const double twips = TWIPS_PER_POINT;
    // The paper size is in points, so 612 becomes 12240 twips before it is formatted in the page's
    // unit.
    length.Set(static_cast<int32_t>(size.width() * twips), UNIT_TWIPS);
    length.FormatWithUnit(width, m_style.m_option, 2);
    length.Set(static_cast<int32_t>(size.height() * twips), UNIT_TWIPS);
    length.FormatWithUnit(height, m_style.m_option, 2);
    ShowMessageFor(this, MSG_WARNING, MSG_MARGINS_TOO_WIDE, name.GetString(), width.GetString(), height.GetString());
    // When both directions fail the width wins, and the left field gets the focus instead of the
    // top one.
    m_fields[wide ? 0 : 2]->FocusAndSelect();
    return false;
}

bool CMarginPage::OnKillActive() {
    int points[4] = {};
    for (int n = 0; n < 4; ++n) {
        int32_t value = 0;
        // The first field that cannot be read ends the check, so one message appears and the paper
        // test runs only on four good values.
        if (!m_fields[n]->GetValueInMode(value, UNIT_POINT)) {
            ReportRangeError(*m_fields[n], STRING_MARGIN_RANGE);
            return false;
        }
        points[n] = value;
    }
    return LeaveRoomOnPaper(points);
}

void CMarginPage::OnOK() {
    m_style.m_mirrored = m_mirror->isChecked();
    for (int n = 0; n < 4; ++n) {
        int32_t value = 0;
        // A field that gives no value leaves its margin in the style as it was.
        if (m_fields[n]->GetValueInMode(value, UNIT_POINT))
            *MarginOf(m_style, n) = value;
    }
    // The slot text is made from the style, so the mirror flag and margins must already be in it.
    WritePageSlot(m_preamble, PAGE_SLOT_MARGINS, MarginsSlotText(m_style));
    // The view is held by a QPointer, which turns null if the view is destroyed while the page is
    // open.
    if (m_owner && m_owner->GetSource().owner)
        m_owner->GetSource().owner->MarkContentModified();
}
