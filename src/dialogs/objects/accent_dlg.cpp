/*
 * Shows the accent tiles as two toggling pickers that act as one choice. The constructor turns the
 * caller's single accent number into a tile of one picker, OnTile empties the other picker after a
 * choice, and accept turns the tile that is left back into one number, or -1 for no accent. The
 * caller's record is held by reference and written only in accept, so Cancel leaves it as it was.
 */
#include "dialogs/objects/accent_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/symbol_tiles.h"
#include "foundation/string_ids.h"
#include "view/object_tiles.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr unsigned kUpperPictures = 10650;
constexpr unsigned kLowerPictures = 10664;
constexpr int kAccentTileGap = 4;

CTilePicker* MakeAccentPicker(QWidget* parent, int controlId, unsigned firstPicture, int count, int rows) {
    CTilePicker* picker = MakeSymbolPicker(parent, controlId, firstPicture, count, rows, true);
    picker->SetMetric(CTilePicker::METRIC_MODE, CTilePicker::MODE_TOGGLE);
    picker->SetMetric(CTilePicker::METRIC_GAP_X, kAccentTileGap);
    return picker;
}

} // namespace

CAccentDlg::CAccentDlg(AccentDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_upper(MakeAccentPicker(this, UPPER_ID, kUpperPictures, UPPER_TILES, 2)),
      m_lower(MakeAccentPicker(this, LOWER_ID, kLowerPictures, static_cast<int>(ACCENT_TILES) - UPPER_TILES, 1)),
      m_negated(new QCheckBox(ResText(STRING_ACCENT_NEGATED), this)) {
    setWindowTitle(ResText(STRING_ACCENT_TITLE));
    m_negated->setObjectName(QString::number(NEGATED_ID));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_upper);
    layout->addWidget(m_lower);
    layout->addWidget(m_negated);
    layout->addWidget(AddOkCancelButtons(*this));

    // A number outside the range becomes -1, which goes to the upper group and selects no tile.
    // With fourteen upper tiles, accent 15 becomes tile 1 of the lower group.
    const int accent = m_data.accentTile >= 0 && m_data.accentTile < ACCENT_TILES ? m_data.accentTile : -1;
    if (accent >= UPPER_TILES) {
        m_lower->Select(accent - UPPER_TILES, false);
        m_lower->setFocus();
    } else {
        m_upper->Select(accent, false);
        m_upper->setFocus();
    }
    m_negated->setChecked(m_data.negated);
    // Attached after the stored accent is selected, so that first selection cannot reach OnTile
    // through it.
    const auto notify = [this](int controlId, int) { OnTile(controlId); };
    m_upper->SetNotify(notify);
    m_lower->SetNotify(notify);
}

void CAccentDlg::OnTile(int controlId) {
    int tile = 0;
    // This fails when the click has just cleared the group's own tile; the other group is then
    // left alone.
    if ((controlId == UPPER_ID ? m_upper : m_lower)->GetFirstSelected(tile))
        (controlId == UPPER_ID ? m_lower : m_upper)->Select(-1, false);
}

void CAccentDlg::accept() {
    // Read from the groups, which also know a tile cleared by a second click.
    int tile = 0;
    if (m_upper->GetFirstSelected(tile))
        m_data.accentTile = tile;
    else if (m_lower->GetFirstSelected(tile))
        m_data.accentTile = tile + UPPER_TILES;
    else
        m_data.accentTile = -1;
    m_data.negated = m_negated->isChecked();
    QDialog::accept();
}

bool CAccentDlg::Run(CTesvikView& view, AccentDialogData& data) {
    CAccentDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
