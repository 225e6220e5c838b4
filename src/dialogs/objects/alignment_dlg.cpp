/*
 * Edits two alignments packed into one word of a command message, one for columns and one for the
 * matrix. The constructor unpacks slot 3 into two radio groups and reads the selection flags in
 * slot 0 to decide whether the matrix group can be used. accept turns the same message into the
 * answer, packs both choices into slot 8 and dispatches it before the dialog closes. Cancel leaves
 * the caller's message unchanged.
 */
#include "dialogs/objects/alignment_dlg.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/object_controls.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Selection flags that together mean the whole matrix.
constexpr unsigned kWholeMatrix = 0x2 | 0x4;
// The slot of the answer's kind of change and its value for an alignment.
constexpr int kChangeSlot = 7;
constexpr unsigned kAlignmentChange = 2;

// An alignment half (1 to 3) as a radio index; any other value is the first radio.
int ChoiceOf(unsigned half) {
    // Alignment 3 becomes index 2, while 0 or 7 becomes index 0.
    return half >= 1 && half <= 3 ? static_cast<int>(half) - 1 : 0;
}

} // namespace

CAlignmentDlg::CAlignmentDlg(CCommandMessage& request, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_request(request),
      m_columns(std::make_unique<CChoiceGroup>(this, STRING_COLUMN_ALIGNMENTS, COLUMN_FIRST_ID)),
      m_matrix(std::make_unique<CChoiceGroup>(this, STRING_MATRIX_ALIGNMENTS, MATRIX_FIRST_ID)) {
    setWindowTitle(ResText(STRING_ALIGNMENT_TITLE));
    QLabel* matrixLabel = MakeObjectLabel(this, STRING_MATRIX_ALIGNMENT_LABEL, MATRIX_LABEL_ID);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_columns->AddTo(*layout);
    layout->addWidget(matrixLabel);
    m_matrix->AddTo(*layout);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    layout->addWidget(buttons);

    // The high half holds the column alignment and the low half the matrix's: 0x00020003 selects
    // the second column radio and the third matrix radio.
    const unsigned word = m_request.GetUnsignedOr(3);
    const unsigned columnHalf = word >> 16;
    m_matrix->SetIndex(ChoiceOf(word & 0xFFFF));
    m_columns->SetIndex(ChoiceOf(columnHalf));
    if (columnHalf >= 1 && columnHalf <= 3)
        m_columns->Button(ChoiceOf(columnHalf))->setFocus();
    else
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    // Both flags must be set. Either one alone disables the matrix radios, though their index
    // still goes into the answer.
    if ((m_request.GetUnsignedOr(0) & kWholeMatrix) != kWholeMatrix) {
        matrixLabel->setEnabled(false);
        for (int index = 0; index < m_matrix->GetCount(); ++index)
            m_matrix->Button(index)->setEnabled(false);
    }
}

CAlignmentDlg::~CAlignmentDlg() = default;

void CAlignmentDlg::accept() {
    // Read before slot 0 is overwritten below, because the flags move from there to slot 1.
    const unsigned flags = m_request.GetUnsignedOr(0);
    m_request.SetCode(CMD_DECORATE);
    m_request.SetUnsigned(1, flags);
    m_request.SetPair(0, CValuePair(SELECT_MATRIX, 1));
    m_request.SetUnsigned(kChangeSlot, kAlignmentChange);
    // Indexes go back to alignments counted from 1: column index 1 with matrix index 0 gives
    // 0x00020001.
    m_request.SetUnsigned(8, (static_cast<unsigned>(m_columns->GetIndex() + 1) << 16) |
                                 static_cast<unsigned>(m_matrix->GetIndex() + 1));
    DispatchEditMessage(g_App, m_request, false);
    QDialog::accept();
}

void CAlignmentDlg::Run(CTesvikView& view, CCommandMessage& request) {
    CAlignmentDlg dialog(request, &view);
    // Its own modal run: the view's would refuse it under a minimized frame, which the opener has checked.
    RunModal(dialog);
}
