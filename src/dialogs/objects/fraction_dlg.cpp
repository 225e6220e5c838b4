/*
 * Lets the user choose a fraction's bar and size while a preview follows each choice. The
 * constructor loads the caller's record into the two choice groups, and only accept writes it
 * back, so a cancelled dialog leaves the record unchanged. Run reports whether it was accepted.
 */
#include "dialogs/objects/fraction_dlg.h"

#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/fraction_choices.h"
#include "dialogs/objects/fraction_preview.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

constexpr int kFractionCaptionLimit = 30;

} // namespace

CFractionDlg::CFractionDlg(FractionDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_bars(std::make_unique<CChoiceGroup>(this, STRING_FRACTION_BARS, BAR_FIRST_ID)),
      m_sizes(std::make_unique<CChoiceGroup>(this, STRING_FRACTION_SIZES, SIZE_FIRST_ID)),
      m_preview(new CFractionPreview(this)) {
    SetPipeCaption(*this, STRING_FRACTION_TITLE, m_data.captionPart, kFractionCaptionLimit);
    QVBoxLayout* layout = LayOutFractionChoices(*this, *m_bars, *m_sizes, *m_preview);
    layout->addWidget(AddOkCancelButtons(*this));
    m_bars->SetIndex(static_cast<int>(m_data.bar));
    m_sizes->SetIndex(static_cast<int>(m_data.size));
    m_preview->SetFraction(m_bars->GetIndex(), m_sizes->GetIndex());
    // The index passed in is ignored because the preview needs both values, whichever group
    // changed.
    const auto redraw = [this](int) { m_preview->SetFraction(m_bars->GetIndex(), m_sizes->GetIndex()); };
    m_bars->OnChosen(redraw);
    m_sizes->OnChosen(redraw);
}

// Defined here because destroying the groups needs the complete CChoiceGroup type, which the
// header only declares.
CFractionDlg::~CFractionDlg() = default;

void CFractionDlg::accept() {
    // The record is filled before the base call ends the dialog, so it is ready when Run returns.
    m_data.bar = static_cast<unsigned>(m_bars->GetIndex());
    m_data.size = static_cast<unsigned>(m_sizes->GetIndex());
    QDialog::accept();
}

bool CFractionDlg::Run(CTesvikView& view, FractionDialogData& data) {
    CFractionDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
