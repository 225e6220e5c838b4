/*
 * Lets the user choose a generalized fraction's line, size and optional delimiter pair. Tiles and
 * the check box go into the caller's record as they change, but line and size only in accept, so
 * after a cancel the record may hold new delimiters, and only a true result from Run confirms it.
 * Changes to the controls end in Redraw, which reads line and size from the radios and the
 * delimiters from the record.
 */
#include "dialogs/objects/gen_fraction_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/delimiter_tiles.h"
#include "dialogs/objects/fraction_choices.h"
#include "dialogs/objects/fraction_preview.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kGenFractionCaptionLimit = 50;

} // namespace

CGenFractionDlg::CGenFractionDlg(GenFractionDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_bars(std::make_unique<CChoiceGroup>(this, STRING_FRACTION_BARS, BAR_FIRST_ID)),
      m_sizes(std::make_unique<CChoiceGroup>(this, STRING_FRACTION_SIZES, SIZE_FIRST_ID)),
      m_delimiters(new QCheckBox(ResText(STRING_DELIMITERS_ON), this)), m_left(MakeDelimiterRow(this, LEFT_ID, false)),
      m_right(MakeDelimiterRow(this, RIGHT_ID, true)), m_preview(new CFractionPreview(this)) {
    SetPipeCaption(*this, STRING_GEN_FRACTION_TITLE, m_data.captionPart, kGenFractionCaptionLimit);
    m_delimiters->setObjectName(QString::number(DELIMITERS_ID));
    QVBoxLayout* layout = LayOutFractionChoices(*this, *m_bars, *m_sizes, *m_preview);
    layout->addWidget(m_delimiters);
    layout->addWidget(m_left);
    layout->addWidget(m_right);
    layout->addWidget(AddOkCancelButtons(*this));

    // The checked tiles replace the record's before the rows and Redraw read them.
    m_data.leftTile = ValidDelimiterTile(m_data.leftTile);
    m_data.rightTile = ValidDelimiterTile(m_data.rightTile);
    m_bars->SetIndex(static_cast<int>(m_data.lineType));
    m_sizes->SetIndex(static_cast<int>(m_data.second));
    m_delimiters->setChecked(m_data.delimiters);
    // Without delimiters the rows are disabled but keep their tiles, so checking the box again
    // brings back the same pair.
    m_left->SetEnabled(m_data.delimiters);
    m_right->SetEnabled(m_data.delimiters);
    m_left->Select(m_data.leftTile, false);
    m_right->Select(m_data.rightTile, false);
    m_left->setFocus();
    // Set after the initial selections so that selecting the left tile cannot run OnTile and
    // overwrite a different right one.
    const auto notify = [this](int controlId, int tile) { OnTile(controlId, tile); };
    m_left->SetNotify(notify);
    m_right->SetNotify(notify);
    m_bars->OnChosen([this](int) { Redraw(); });
    m_sizes->OnChosen([this](int) { Redraw(); });
    // Connected after setChecked, so the starting state does not trigger the handler; the
    // constructor enables the rows and redraws itself.
    QObject::connect(m_delimiters, &QCheckBox::toggled, this, [this](bool on) {
        m_data.delimiters = on;
        m_left->SetEnabled(on);
        m_right->SetEnabled(on);
        Redraw();
    });
    Redraw();
}

// The complete CChoiceGroup type is needed here to destroy the two groups.
CGenFractionDlg::~CGenFractionDlg() = default;

void CGenFractionDlg::OnTile(int controlId, int tile) {
    // A left pick also replaces the right tile, so an unequal pair is made by choosing left first:
    // left 3, then right 5.
    if (controlId == LEFT_ID) {
        m_data.leftTile = tile;
        m_data.rightTile = tile;
        m_right->Select(tile, false);
    } else {
        m_data.rightTile = tile;
    }
    Redraw();
}

void CGenFractionDlg::Redraw() {
    m_preview->SetFraction(m_bars->GetIndex(), m_sizes->GetIndex());
    // The preview keeps the last pictures it was given, so turning delimiters off has to pass null
    // ones to clear them.
    if (m_data.delimiters)
        m_preview->SetDelimiters(LeftDelimiterPicture(m_data.leftTile), RightDelimiterPicture(m_data.rightTile));
    else
        m_preview->SetDelimiters(QPixmap(), QPixmap());
}

void CGenFractionDlg::accept() {
    // The radios' choices reach the record only here, before the base call ends the dialog.
    m_data.lineType = static_cast<unsigned>(m_bars->GetIndex());
    m_data.second = static_cast<unsigned>(m_sizes->GetIndex());
    m_data.delimiters = m_delimiters->isChecked();
    QDialog::accept();
}

bool CGenFractionDlg::Run(CTesvikView& view, GenFractionDialogData& data) {
    CGenFractionDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
