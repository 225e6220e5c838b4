/*
 * Lets the user choose an operator tile, the place of its limits and its size. The constructor
 * sets the controls from the caller's record, accept writes them back, and Run tells whether the
 * dialog was accepted. A cancel leaves the record unchanged.
 */
#include "dialogs/objects/operator_dlg.h"

#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/symbol_tiles.h"
#include "foundation/string_ids.h"
#include "view/object_tiles.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kOperatorCaptionLimit = 30;
constexpr unsigned kOperatorPictures = 10450;

} // namespace

COperatorDlg::COperatorDlg(OperatorDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_picker(MakeSymbolPicker(this, PICKER_ID, kOperatorPictures, OPERATOR_TILES, 2, false)),
      m_limits(std::make_unique<CChoiceGroup>(this, STRING_OPERATOR_LIMITS, LIMITS_FIRST_ID)),
      m_sizes(std::make_unique<CChoiceGroup>(this, STRING_OPERATOR_SIZES, SIZE_FIRST_ID)) {
    // The caption part comes from the record, so the caller decides which piece of the caption
    // text is shown.
    SetPipeCaption(*this, STRING_OPERATOR_TITLE, m_data.captionPart, kOperatorCaptionLimit);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_picker);
    auto* choices = new QHBoxLayout;
    auto* limits = new QVBoxLayout;
    auto* sizes = new QVBoxLayout;
    m_limits->AddTo(*limits);
    m_sizes->AddTo(*sizes);
    choices->addLayout(limits);
    choices->addLayout(sizes);
    layout->addLayout(choices);
    layout->addWidget(AddOkCancelButtons(*this));
    // A tile index out of range falls back to the first tile: with eighteen tiles, 17 is kept,
    // while 18 or -1 selects 0.
    m_picker->Select(m_data.tile >= 0 && m_data.tile < OPERATOR_TILES ? m_data.tile : 0, false);
    m_limits->SetIndex(static_cast<int>(m_data.option1));
    m_sizes->SetIndex(static_cast<int>(m_data.option2));
    m_picker->setFocus();
}

// Defined where CChoiceGroup is complete, as the unique_ptr members require.
COperatorDlg::~COperatorDlg() = default;

void COperatorDlg::accept() {
    int tile = 0;
    // With no tile selected the record keeps its former tile, while limits and size are still
    // written.
    if (m_picker->GetFirstSelected(tile))
        m_data.tile = tile;
    m_data.option1 = static_cast<unsigned>(m_limits->GetIndex());
    m_data.option2 = static_cast<unsigned>(m_sizes->GetIndex());
    QDialog::accept();
}

bool COperatorDlg::Run(CTesvikView& view, OperatorDialogData& data) {
    COperatorDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
