/*
 * Asks how one class of spaces is to be handled and returns the two answers as flags in the
 * caller's record. The mode is reduced to a class index, which picks both the caption and the
 * label text. The radio groups start from the record's flags, and accept() writes them back, so
 * cancelling leaves the record unchanged.
 */
#include "dialogs/objects/space_defaults_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/pipe_caption.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kSpaceDefaultsCaptionLimit = 50;

// The class of a mode (the options page's modes 7 to 9 stand for 3 to 5) as 0 to 2.
int ClassIndex(int mode) {
    // Mode 8 becomes 4 and gives index 1, as mode 4 does. A mode outside both ranges, such as 0 or
    // 10, falls back to index 0.
    const int spaceClass = mode >= 7 ? mode - 4 : mode;
    return spaceClass >= 3 && spaceClass <= 5 ? spaceClass - 3 : 0;
}

} // namespace

CSpaceDefaultsDlg::CSpaceDefaultsDlg(SpaceDefaultsDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_insert(std::make_unique<CChoiceGroup>(this, STRING_SPACE_DEFAULTS_CHOICES, INSERT_FIRST_ID)),
      m_ask(std::make_unique<CChoiceGroup>(this, STRING_SPACE_DEFAULTS_ASK, ASK_FIRST_ID)) {
    const int classIndex = ClassIndex(m_data.mode);
    SetPipeCaption(*this, STRING_SPACE_DEFAULTS_TITLE, classIndex, kSpaceDefaultsCaptionLimit);
    // QStringList::value() returns an empty string for a line that the resource lacks, where
    // indexing with [] would be out of range.
    auto* label = new QLabel(ResText(STRING_SPACE_DEFAULTS_LABELS).split('\n').value(classIndex), this);
    label->setObjectName(QString::number(LABEL_FIRST_ID + classIndex));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    m_insert->AddTo(*layout);
    m_ask->AddTo(*layout);
    layout->addWidget(AddOkCancelButtons(*this));
    // In both groups index 1 stands for true and index 0 for false; accept() relies on the same
    // mapping.
    m_insert->SetIndex(m_data.box1 ? 1 : 0);
    m_ask->SetIndex(m_data.box2 ? 1 : 0);
}

// Defined here, where CChoiceGroup is a complete type, because destroying the unique_ptr members
// needs its destructor.
CSpaceDefaultsDlg::~CSpaceDefaultsDlg() = default;

void CSpaceDefaultsDlg::accept() {
    m_data.box1 = m_insert->GetIndex() == 1;
    m_data.box2 = m_ask->GetIndex() == 1;
    QDialog::accept();
}

bool CSpaceDefaultsDlg::Run(CTesvikView& view, SpaceDefaultsDialogData& data) {
    CSpaceDefaultsDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
