/*
 * Shows one group of choices, starting at the index in the caller's record, and stores the picked
 * index there on OK; Cancel leaves the record unchanged.
 */
#include "dialogs/objects/label_dlg.h"

#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kLabelCaptionLimit = 30;

} // namespace

CLabelDlg::CLabelDlg(LabelDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_sides(std::make_unique<CChoiceGroup>(this, STRING_LABEL_SIDES, SIDE_FIRST_ID)) {
    SetPipeCaption(*this, STRING_LABEL_TITLE, m_data.captionPart, kLabelCaptionLimit);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_sides->AddTo(*layout);
    layout->addWidget(AddOkCancelButtons(*this));
    m_sides->SetIndex(static_cast<int>(m_data.choice));
}

// Defined here, where CChoiceGroup is a complete type, as the owning pointer needs in order to
// delete it.
CLabelDlg::~CLabelDlg() = default;

void CLabelDlg::accept() {
    m_data.choice = static_cast<unsigned>(m_sides->GetIndex());
    QDialog::accept();
}

// The record is held by reference, so it must outlive the dialog.
bool CLabelDlg::Run(CTesvikView& view, LabelDialogData& data) {
    CLabelDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
