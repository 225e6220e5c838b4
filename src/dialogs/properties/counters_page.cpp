/*
 * Lets the user pick how page numbers are written and which number the first page gets.
 * OnInitDialog fills the controls from the page style, OnKillActive refuses to leave while the
 * number is invalid, and OnOK writes the choices back into the style, then into the preamble slot
 * built from it, and marks the view's document as modified.
 */
#include "dialogs/properties/counters_page.h"

#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/page_setup_slots.h"
#include "editing/page_style.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

namespace {

// The names of the page number styles: as many strings as stand from the first on.
constexpr int kStyleNames = 7;

} // namespace

CCountersPage::CCountersPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner)
    : CZJPropertyPage(6462, STRING_COUNTERS_PAGE), m_style(style), m_preamble(preamble), m_owner(&owner) {}

void CCountersPage::OnInitDialog() {
    auto* layout = new QFormLayout(this);
    m_styles = new QListWidget(this);
    m_styles->setObjectName(QString::number(STYLE_ID));
    m_first = MakePageSpin(this, FIRST_PAGE_ID);
    m_label = MakePageLabel(this, STRING_FIRST_PAGE_NUMBER, LABEL_ID);
    layout->addRow(ResText(STRING_PAGE_NUMBER_STYLE), m_styles);
    m_label->setBuddy(m_first);
    layout->addRow(m_label, SpinCell(m_first));
    m_first->SetValues(1, FIRST_PAGE_MAX, m_style.m_firstPage, false, 0, UNIT_TWIPS);
    for (int n = 0; n < kStyleNames; ++n) {
        const QString name = ResText(STRING_PAGE_NUMBER_STYLE_FIRST + static_cast<unsigned>(n));
        if (!name.isEmpty())
            m_styles->addItem(name);
    }
    // The row index is the stored numbering value itself; a value above NUMBER_ROMAN_UPPER selects
    // row 0.
    m_styles->setCurrentRow(m_style.m_numbering <= CPageStyle::NUMBER_ROMAN_UPPER ? m_style.m_numbering : 0);
}

bool CCountersPage::OnKillActive() {
    if (m_first->Validate())
        return true;
    m_first->ReportInvalid(this, m_label);
    return false;
}

void CCountersPage::OnOK() {
    const int row = m_styles->currentRow();
    // currentRow gives -1 when nothing is selected; that, and a row above NUMBER_ROMAN_UPPER, is
    // stored as 0.
    m_style.m_numbering = static_cast<uint16_t>(row >= 0 && row <= CPageStyle::NUMBER_ROMAN_UPPER ? row : 0);
    int32_t first = 0;
    if (m_first->GetValue(first))
        m_style.m_firstPage = first;
    // The slot text is made from m_style, so both of its fields must be set before this call.
    WritePageSlot(m_preamble, PAGE_SLOT_NUMBERS, NumbersSlotText(m_style));
    if (m_owner && m_owner->GetSource().owner)
        m_owner->GetSource().owner->MarkContentModified();
}
