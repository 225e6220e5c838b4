/*
 * Asks how many rows or columns to insert and where, then sends the change as an edit message
 * instead of handing it back to the caller. Run copies the structure's record, stops if the
 * structure is full and passes on the room that is left, which becomes the upper bound of the
 * count. The constructor derives the starting count and position from the selection, and each edit
 * of the position moves the preview's arrow. The query is held by reference until accept() builds
 * the answer from it, so it must outlive the dialog.
 */
#include "dialogs/objects/insert_rows_cols_dlg.h"

#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/grid_preview.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/pipe_caption.h"
#include "editing/action_settings.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kRowsColumnsCaptionLimit = 30;
// The answer's slots: the kind of change (0 rows, 1 columns), the position and the count.
constexpr int kStructureChangeSlot = 7;
constexpr int kPositionSlot = 8;
constexpr int kCountSlot = 9;

// Reports the field itself when it fails, so the caller has only to stop.
bool ReadPlaceField(CSpinEdit& field, QWidget* dialog, const QLabel* label, int32_t& value) {
    if (field.Validate() && field.GetValue(value))
        return true;
    field.ReportInvalid(dialog, label);
    return false;
}

// Digits(9) is 1, Digits(10) is 2 and Digits(255) is 3; zero still counts as one digit.
int Digits(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

CInsertRowsColsDlg::CInsertRowsColsDlg(const CCommandMessage& query, const Selection& selection, bool rows, int room,
                                       QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_query(query), m_rows(rows),
      m_countLabel(MakeObjectLabel(this, STRING_INSERT_COUNT_LABEL, COUNT_LABEL_ID)),
      m_positionLabel(MakeObjectLabel(this, STRING_INSERT_POSITION_LABEL, POSITION_LABEL_ID)),
      m_count(MakeNumberField(this, COUNT_ID, COUNT_SPIN_ID)),
      m_position(MakeNumberField(this, POSITION_ID, POSITION_SPIN_ID)), m_preview(new CGridPreview(this, 2)) {
    SetPipeCaption(*this, STRING_ROWS_COLUMNS_TITLE, rows ? 1 : 0, kRowsColumnsCaptionLimit);
    const int count = rows ? selection.rows : selection.columns;
    const int first = rows ? selection.top : selection.left;
    const int last = rows ? selection.bottom : selection.right;
    const int span = last - first;
    // Offers as many as are selected, but 1 when nothing or the whole extent is selected, and no
    // more than fit. With 5 rows, top 1 and bottom 3, the span is 2 and 2 is offered; with all 5
    // selected it is 1; with room for 1 the 2 becomes 1.
    const int offered = std::min(span == count ? 1 : std::max(span, 1), room);
    m_count->SetValues(1, room, offered, false, 0, UNIT_TWIPS);
    // The length follows from the largest size allowed, not from the room: a limit of 255 lets
    // three digits be typed even if only 4 more fit.
    m_count->setMaxLength(Digits(rows ? MaxMatrixRows(g_Settings.get()) : MaxMatrixColumns(g_Settings.get())));
    // Positions count from 1 while the selection's end is exclusive, so end 3 gives 4, the place
    // right behind the selection. With 5 rows the range is 1 to 6, where 6 puts the new rows after
    // the last.
    m_position->SetValues(1, count + 1, std::min(last + 1, count + 1), false, 0, UNIT_TWIPS);
    m_countLabel->setBuddy(m_count);
    m_positionLabel->setBuddy(m_position);
    m_preview->SetLimits(MaxMatrixRows(g_Settings.get()), MaxMatrixColumns(g_Settings.get()));
    m_preview->SetSize(selection.rows, selection.columns);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->addWidget(m_countLabel, 0, 0);
    fields->addWidget(m_count, 0, 1);
    fields->addWidget(m_positionLabel, 1, 0);
    fields->addWidget(m_position, 1, 1);
    // Column 2 has no widget of its own; its width keeps space for the spin buttons beside the
    // fields.
    fields->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    fields->setRowStretch(2, 1);
    top->addLayout(fields);
    top->addWidget(m_preview);
    layout->addLayout(top);
    layout->addWidget(AddOkCancelButtons(*this));

    QObject::connect(m_position, &QLineEdit::textChanged, this, [this] { OnPositionEdited(); });
    // The position was set before the signal was connected, so the first arrow has to be placed by
    // hand.
    OnPositionEdited();
    m_count->FocusAndSelect();
}

// While the field holds no usable number, the preview gets 0 in place of a position.
void CInsertRowsColsDlg::OnPositionEdited() {
    int32_t position = 0;
    m_preview->SetArrow(m_rows, m_position->GetValue(position) ? position : 0);
}

void CInsertRowsColsDlg::accept() {
    int32_t count = 0;
    int32_t position = 0;
    // The first bad field ends the check, so at most one is reported and nothing is sent.
    if (!ReadPlaceField(*m_count, this, m_countLabel, count) ||
        !ReadPlaceField(*m_position, this, m_positionLabel, position))
        return;
    CCommandMessage answer(CMD_DECORATE, m_query.GetTarget());
    // The answer goes to the query's target and repeats the query's first value, so it concerns
    // the same structure.
    answer.SetPair(0, CValuePair(static_cast<int>(m_query.GetUnsignedOr(0)), 1));
    answer.SetUnsigned(kStructureChangeSlot, m_rows ? 0u : 1u);
    answer.SetUnsigned(kPositionSlot, static_cast<unsigned>(position));
    answer.SetUnsigned(kCountSlot, static_cast<unsigned>(count));
    DispatchEditMessage(g_App, answer, true);
    QDialog::accept();
}

void CInsertRowsColsDlg::Run(int mode, CCommandMessage& query, CTesvikView& view) {
    // The record is the structure's: its first six 16-bit values are copied.
    void* record = nullptr;
    if (!query.GetPointer(1, record) || !record)
        return;
    Selection selection;
    // The record arrives as an untyped pointer; copying its 12 bytes avoids relying on its
    // alignment and keeps the values independent of it.
    std::memcpy(&selection, record, sizeof selection);
    const bool rows = mode == 1;
    const int limit = rows ? MaxMatrixRows(g_Settings.get()) : MaxMatrixColumns(g_Settings.get());
    const int count = rows ? selection.rows : selection.columns;
    // Past this check the room is at least 1, as the count field's range of 1 to room requires:
    // limit 10 with 8 rows leaves 2.
    if (count >= limit) {
        ShowMessage(MSG_INFO, rows ? MSG_MATRIX_ROW_LIMIT : MSG_MATRIX_COLUMN_LIMIT, count);
        return;
    }
    CInsertRowsColsDlg dialog(query, selection, rows, limit - count, &view);
    RunModal(dialog);
}
