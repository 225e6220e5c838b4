/*
 * Shows the decoration's tiles in a picker and writes the chosen one into the caller's record when
 * the user accepts; cancelling leaves the record as it was. The dialog holds a reference to that
 * record, which must therefore outlive it, as it does in Run.
 */
#include "dialogs/objects/decoration_dlg.h"

#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/symbol_tiles.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kDecorationCaptionLimit = 30;
constexpr unsigned kDecorationPictures = 10600;
constexpr int kDecorationTiles = 14;

} // namespace

CDecorationDlg::CDecorationDlg(DecorationDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_picker(MakeSymbolPicker(this, PICKER_ID, kDecorationPictures, kDecorationTiles, 2, false)) {
    SetPipeCaption(*this, STRING_DECORATION_TITLE, m_data.captionPart, kDecorationCaptionLimit);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_picker);
    layout->addWidget(AddOkCancelButtons(*this));
    // A stored tile outside 0 to 13 selects tile 0 instead, as 14 would.
    m_picker->Select(m_data.tile >= 0 && m_data.tile < kDecorationTiles ? m_data.tile : 0, false);
    m_picker->setFocus();
}

void CDecorationDlg::accept() {
    int tile = 0;
    // Without a selection the record keeps its tile.
    if (m_picker->GetFirstSelected(tile))
        m_data.tile = tile;
    QDialog::accept();
}

bool CDecorationDlg::Run(CTesvikView& view, DecorationDialogData& data) {
    CDecorationDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
