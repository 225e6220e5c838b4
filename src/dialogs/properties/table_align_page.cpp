/*
 * Offers the cell and table alignment of one request as two radio groups and packs the choices
 * back into one number. OnInitDialog splits the request's word, whose high half is the cells'
 * alignment and low half the table's; OnOK joins the two indexes the same way. The page only reads
 * the request and builds its answer as a copy.
 */
#include "dialogs/properties/table_align_page.h"

#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/properties/table_answer.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kTableAlignmentChange = 2;

// An alignment (1 to 3) as a radio index; -1 for any other value.
int AlignmentChoice(unsigned alignment) {
    return alignment >= 1 && alignment <= 3 ? static_cast<int>(alignment) - 1 : -1;
}

} // namespace

CTableAlignPg::CTableAlignPg(const CCommandMessage& request, CTesvikView& view)
    : CZJPropertyPage(TEMPLATE_ID, STRING_TABLE_ALIGN_PAGE), m_request(request), m_view(view) {}

CTableAlignPg::~CTableAlignPg() = default;

void CTableAlignPg::OnInitDialog() {
    m_cells = std::make_unique<CChoiceGroup>(this, STRING_CELL_ALIGNMENTS, CELLS_FIRST_ID);
    m_table = std::make_unique<CChoiceGroup>(this, STRING_TABLE_ALIGNMENTS, TABLE_FIRST_ID);
    QLabel* tableLabel = MakeObjectLabel(this, STRING_TABLE_ALIGNMENT_LABEL, TABLE_LABEL_ID);
    auto* layout = new QVBoxLayout(this);
    m_cells->AddTo(*layout);
    layout->addWidget(tableLabel);
    m_table->AddTo(*layout);
    layout->addStretch(1);

    const unsigned word = m_request.GetUnsignedOr(TABLE_ALIGNMENT_SLOT);
    // Radio groups count from 0 and alignments from 1. An alignment outside 1 to 3 gives -1, which
    // max turns into the first choice.
    m_table->SetIndex(std::max(AlignmentChoice(word & 0xFFFF), 0));
    const int cells = AlignmentChoice(word >> 16);
    m_cells->SetIndex(std::max(cells, 0));
    // The unclamped index is tested, so the focus moves only when the request named a real
    // alignment.
    if (cells >= 0)
        m_cells->Button(cells)->setFocus();
    const unsigned whole = TABLE_ALL_ROWS | TABLE_ALL_COLUMNS;
    // Both flags are needed: rows alone give 0x2, not 0x6, and the table's choices are greyed.
    if ((m_request.GetUnsignedOr(TABLE_FLAGS_SLOT) & whole) != whole) {
        tableLabel->setEnabled(false);
        for (int index = 0; index < m_table->GetCount(); ++index)
            m_table->Button(index)->setEnabled(false);
    }
}

void CTableAlignPg::OnOK() {
    if (!HasWindow())
        return;
    CCommandMessage answer = MakeTableAnswer(m_request, kTableAlignmentChange);
    // The third cell choice with the first table choice gives 0x30001. A greyed table group still
    // sends its index.
    answer.SetUnsigned(TABLE_VALUE_SLOT, (static_cast<unsigned>(m_cells->GetIndex() + 1) << 16) |
                                             static_cast<unsigned>(m_table->GetIndex() + 1));
    SendTableAnswer(m_view, answer);
}
