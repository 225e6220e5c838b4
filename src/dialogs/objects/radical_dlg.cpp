/*
 * Lets the user choose between two root pictures in a modal dialog and writes the choice into the
 * caller's record. The constructor selects the tile that the record names, accept() is where the
 * record changes, and Run() tells the caller whether the dialog was accepted. The record is held
 * by reference, so it must outlive the dialog.
 */
#include "dialogs/objects/radical_dlg.h"

#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kRadicalCaptionLimit = 30;
constexpr unsigned kRootPictures = 10430;
constexpr int kRootKinds = 2;

} // namespace

CRadicalDlg::CRadicalDlg(RadicalDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data), m_picker(new CTilePicker(this, PICKER_ID)) {
    SetPipeCaption(*this, STRING_RADICAL_TITLE, m_data.captionPart, kRadicalCaptionLimit);
    m_picker->setObjectName(QString::number(PICKER_ID));
    m_picker->setMinimumSize(120, 60);
    m_picker->SetLayout(kRootKinds, 1, false);
    for (int tile = 0; tile < kRootKinds; ++tile)
        m_picker->SetTile(tile, kRootPictures + static_cast<unsigned>(tile));
    // A choice beyond the tiles falls back to the first one: choice 1 selects tile 1, choice 5
    // selects tile 0.
    m_picker->Select(m_data.choice < kRootKinds ? static_cast<int>(m_data.choice) : 0, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_picker);
    layout->addWidget(AddOkCancelButtons(*this));
    m_picker->setFocus();
}

void CRadicalDlg::accept() {
    int tile = 0;
    // With no tile selected the record keeps its earlier choice, and the dialog still closes as
    // accepted.
    if (m_picker->GetFirstSelected(tile))
        m_data.choice = static_cast<unsigned>(tile);
    QDialog::accept();
}

bool CRadicalDlg::Run(CTesvikView& view, RadicalDialogData& data) {
    CRadicalDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
