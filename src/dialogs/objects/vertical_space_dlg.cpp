#include "dialogs/objects/vertical_space_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/length_fields.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/remembered_fields.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The space type of each kind radio; the last is the custom length.
constexpr int kKindTypes[] = {31, 32, 33, 29, 30, SPACE_VSPACE};
constexpr int kCustomKind = 5;
constexpr int kCaptionLimit = 30;
// The kind a class value without one stands for: the paragraph split's own, else a medium skip.
constexpr int kSplitClassKind = 29;
constexpr int kDefaultKind = 32;
enum : int { FIELD_KIND = 1, FIELD_LENGTH = 2, FIELD_WIDTH = 3, FIELD_FORM = 4, FIELD_VARIANT = 5 };

int KindOfType(int type) {
    for (int index = 0; index <= kCustomKind; ++index)
        if (kKindTypes[index] == type)
            return index;
    return 0;
}

} // namespace

CVerticalSpaceDlg::CVerticalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_descriptor(descriptor),
      m_kinds(std::make_unique<CChoiceGroup>(this, STRING_VSPACE_KINDS, KIND_FIRST_ID)), m_custom(new QWidget(this)),
      m_lengthLabel(MakeObjectLabel(m_custom, STRING_LENGTH_LABEL, LENGTH_LABEL_ID)),
      m_length(MakeNumberField(m_custom, LENGTH_ID, LENGTH_SPIN_ID)), m_unit(new CUnitCombo(m_custom)) {
    m_variants = std::make_unique<CChoiceGroup>(m_custom, STRING_VSPACE_BREAKS, VARIANT_FIRST_ID);
    m_unit->setObjectName(QString::number(UNIT_ID));
    m_lengthLabel->setBuddy(m_length);
    SetPipeCaption(*this, STRING_VSPACE_TITLE, mode == 1 ? 1 : 0, kCaptionLimit);

    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(m_lengthLabel);
    lengthRow->addWidget(m_length);
    lengthRow->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    lengthRow->addWidget(m_unit);
    auto* customLayout = new QVBoxLayout(m_custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addLayout(lengthRow);
    m_variants->AddTo(*customLayout);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_kinds->AddTo(*layout);
    layout->addWidget(m_custom);
    layout->addWidget(AddOkCancelButtons(*this));

    m_kinds->SetIndex(KindOfType(m_descriptor.descType));
    m_variants->SetIndex(m_descriptor.starFlag ? 1 : 0);
    const int unit = UnitOfLength(m_descriptor.vlengthText);
    FillUnits(*m_unit, unit);
    SetUpLengthField(*m_length, "-22in", "22in", m_descriptor.vlengthText, unit);
    m_custom->setVisible(m_descriptor.descType == SPACE_VSPACE);

    m_kinds->OnChosen([this](int index) { OnKind(index); });
    m_variants->OnChosen([this](int index) { m_descriptor.starFlag = index == 1 ? 1 : 0; });
    QObject::connect(m_unit, &QComboBox::activated, this,
                     [this] { ShowLengthInUnit(*m_length, m_unit->GetUnit()); });
}

CVerticalSpaceDlg::~CVerticalSpaceDlg() = default;

void CVerticalSpaceDlg::OnKind(int index) {
    m_descriptor.SetType(kKindTypes[index]);
    m_custom->setVisible(index == kCustomKind);
}

void CVerticalSpaceDlg::accept() {
    m_descriptor.SetType(kKindTypes[m_kinds->GetIndex()]);
    m_descriptor.starFlag = m_variants->GetIndex() == 1 ? 1 : 0;
    CCharString text;
    if (!m_length->Validate() || !ReadLengthText(*m_length, text)) {
        m_length->ReportInvalidEx(this, m_lengthLabel);
        return;
    }
    m_descriptor.vlengthText = text;
    QDialog::accept();
}

void CVerticalSpaceDlg::LoadDefaults(int section, int key, CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    if (!value.Read(section, key))
        return;
    const bool splitClass = section == SECTION_INPUT && key == KEY_INPUT_VERTICAL_SPACE;
    const int kind = value.NumberOr(FIELD_KIND, splitClass ? kSplitClassKind : kDefaultKind);
    descriptor.SetType(kind);
    if (kind != SPACE_VSPACE)
        return;
    descriptor.vlengthText = value.Text(FIELD_LENGTH);
    descriptor.fillAmount = value.NumberOr(FIELD_WIDTH, 0);
    descriptor.isFill = value.Flag(FIELD_FORM) ? 1 : 0;
    descriptor.starFlag = value.Flag(FIELD_VARIANT) ? 1 : 0;
    descriptor.fillKind = CSpaceDescriptor::FILL_PLAIN;
}

void CVerticalSpaceDlg::SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    value.SetNumber(FIELD_KIND, descriptor.descType);
    value.Set(FIELD_LENGTH, descriptor.vlengthText);
    value.SetNumber(FIELD_WIDTH, descriptor.fillAmount);
    value.SetNumber(FIELD_FORM, descriptor.isFill);
    value.SetNumber(FIELD_VARIANT, descriptor.starFlag);
    value.Write(section, key);
}

bool CVerticalSpaceDlg::Run(CTesvikView& view, CSpaceDescriptor& descriptor, int mode) {
    CVerticalSpaceDlg dialog(descriptor, mode, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
