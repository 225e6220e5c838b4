/*
 * Supplies the common controls and length handling for dialogs that edit a space descriptor. A
 * derived class constructs the base, calls MakeVariants(), and then LayOutColumn() to place the
 * controls. ShowLength() fills the length row from a dimension text and ReadLength() gets the
 * entry back. This class never writes the length into the descriptor; that is left to the caller
 * of ReadLength().
 */
#include "dialogs/objects/space_kinds_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/length_fields.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/pipe_caption.h"
#include "document/objects/space_descriptor.h"
#include "foundation/string_ids.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kSpaceCaptionLimit = 30;
constexpr const char* kLengthMinimum = "-22in";
constexpr const char* kLengthMaximum = "22in";

} // namespace

// The label, number field and unit combo are children of m_custom, so hiding that one widget hides
// them all. It must stay declared before them, because members are initialized in declaration
// order.
CSpaceKindsDlg::CSpaceKindsDlg(int templateId, CSpaceDescriptor& descriptor, unsigned kindsText, unsigned titleText,
                               int captionPart, QWidget* parent)
    : CZJCustomDlg(templateId, parent), m_descriptor(descriptor),
      m_kinds(std::make_unique<CChoiceGroup>(this, kindsText, KIND_FIRST_ID)), m_custom(new QWidget(this)),
      m_lengthLabel(MakeObjectLabel(m_custom, STRING_LENGTH_LABEL, LENGTH_LABEL_ID)),
      m_length(MakeNumberField(m_custom, LENGTH_ID, LENGTH_SPIN_ID)), m_unit(new CUnitCombo(m_custom)) {
    m_unit->setObjectName(QString::number(UNIT_ID));
    m_lengthLabel->setBuddy(m_length);
    SetPipeCaption(*this, titleText, captionPart, kSpaceCaptionLimit);
    // A choice by the user redisplays the length in the new unit. Filling the combo from code does
    // not emit activated, so ShowLength() does not set this off.
    QObject::connect(m_unit, &QComboBox::activated, this, [this] { ShowLengthInUnit(*m_length, m_unit->GetUnit()); });
}

CSpaceKindsDlg::~CSpaceKindsDlg() = default;

void CSpaceKindsDlg::MakeVariants(unsigned textId, int firstId) {
    m_variants = std::make_unique<CChoiceGroup>(m_custom, textId, firstId);
    // The descriptor changes with the click, without waiting for OK: the second radio sets the
    // star and the other clears it.
    m_variants->OnChosen([this](int index) { m_descriptor.starFlag = index == 1 ? 1 : 0; });
}

// MakeVariants() must have run before, since m_variants is null until then and is dereferenced
// here.
void CSpaceKindsDlg::LayOutColumn() {
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(m_lengthLabel);
    lengthRow->addWidget(m_length);
    // Keeps the unit combo clear of the spin buttons, which take up this width beside the number
    // field.
    lengthRow->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    lengthRow->addWidget(m_unit);
    auto* customLayout = new QVBoxLayout(m_custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addLayout(lengthRow);
    m_variants->AddTo(*customLayout);
    auto* layout = new QVBoxLayout(this);
    // The fixed-size constraint ties the dialog to its size hint, so it shrinks or grows when the
    // custom section is hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_kinds->AddTo(*layout);
    layout->addWidget(m_custom);
    layout->addWidget(AddOkCancelButtons(*this));
}

void CSpaceKindsDlg::ShowLength(const CCharString& text) {
    // The unit is taken from the text itself and given to both controls, so the combo agrees with
    // the number shown.
    const int unit = UnitOfLength(text);
    FillUnits(*m_unit, unit);
    SetUpLengthField(*m_length, kLengthMinimum, kLengthMaximum, text, unit);
}

bool CSpaceKindsDlg::ReadLength(CCharString& text) {
    // A failed Validate() skips the reading, and both kinds of failure end in the same report on
    // the length field.
    if (m_length->Validate() && ReadLengthText(*m_length, text))
        return true;
    m_length->ReportInvalidEx(this, m_lengthLabel);
    return false;
}
