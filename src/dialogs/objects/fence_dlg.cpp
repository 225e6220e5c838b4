/*
 * Lets the user pick a fence's two delimiters and previews the pair. The tile rows report to
 * OnTile, which writes straight into the caller's record, and the preview paints from that same
 * record. After a cancel the record therefore still holds the last tiles picked, and only a true
 * result from Run marks them as confirmed.
 */
#include "dialogs/objects/fence_dlg.h"

#include "dialogs/controls/tile_picker.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/delimiter_tiles.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kFenceCaptionLimit = 30;

// The chosen pair on a white ground: the left picture at (11, 18), the right one at (51, 18).
class CFencePreview : public QWidget {
public:
    CFencePreview(const FenceDialogData& data, QWidget* parent) : QWidget(parent), m_data(data) {
        setMinimumSize(80, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawPixmap(11, 18, LeftDelimiterPicture(m_data.leftTile));
        painter.drawPixmap(51, 18, RightDelimiterPicture(m_data.rightTile));
    }

private:
    // Refers to the dialog's record rather than copying it, so a repaint is enough to show a new
    // tile.
    const FenceDialogData& m_data;
};

} // namespace

CFenceDlg::CFenceDlg(FenceDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data), m_left(MakeDelimiterRow(this, LEFT_ID, false)),
      m_right(MakeDelimiterRow(this, RIGHT_ID, true)), m_preview(new CFencePreview(m_data, this)) {
    SetPipeCaption(*this, STRING_FENCE_TITLE, m_data.captionPart, kFenceCaptionLimit);
    m_preview->setObjectName(QString::number(PREVIEW_ID));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_preview);
    layout->addWidget(m_left);
    layout->addWidget(m_right);
    layout->addWidget(AddOkCancelButtons(*this));

    // The checked values go back into the record before the rows and the preview use them, so all
    // three start from the same tiles.
    m_data.leftTile = ValidDelimiterTile(m_data.leftTile);
    m_data.rightTile = ValidDelimiterTile(m_data.rightTile);
    m_left->Select(m_data.leftTile, false);
    m_right->Select(m_data.rightTile, false);
    m_left->setFocus();
    // The callbacks are set after the initial selections, so those cannot reach OnTile. Otherwise
    // a stored pair of 2 and 5 would become 2 and 2.
    const auto notify = [this](int controlId, int tile) { OnTile(controlId, tile); };
    m_left->SetNotify(notify);
    m_right->SetNotify(notify);
}

// A left tile sets both sides, a right tile only its own. Picking left 3 gives 3 and 3, then right
// 5 gives 3 and 5, and a later left 4 replaces both with 4.
void CFenceDlg::OnTile(int controlId, int tile) {
    if (controlId == LEFT_ID) {
        m_data.leftTile = tile;
        m_data.rightTile = tile;
        m_right->Select(tile, false);
    } else {
        m_data.rightTile = tile;
    }
    m_preview->update();
}

bool CFenceDlg::Run(CTesvikView& view, FenceDialogData& data) {
    CFenceDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
