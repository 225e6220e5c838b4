/*
 * Edits a space descriptor through radios that write to it at once and through number fields. A
 * kind handler changes the descriptor first and then shows or hides the custom section; inside
 * that section the form decides whether the length or the factor fields are visible. The
 * descriptor is the shared state: after a change the radios are set from it again and the enabled
 * states follow it. accept reads the radios and the visible field once more, and the static
 * functions move the same values to and from a remembered setting.
 */
#include "dialogs/objects/horizontal_space_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/remembered_fields.h"
#include "dialogs/objects/space_sample.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/fixed_point.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The space type of each kind radio; the last is the custom length or fill.
constexpr int kHorizontalTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, SPACE_LEADING, SPACE_HORIZONTAL_LENGTH};
// The index of the last entry of kHorizontalTypes, not a space type; the two must change together.
constexpr int kHorizontalCustomKind = 11;
constexpr int kFirstClassMode = 2;
// The factor field: hundredths in the plain mode with two decimals, 0.00 to 100.00.
constexpr int kFactorMode = UNIT_PLAIN + 2;
constexpr int kFactorMaximum = 10000;
constexpr int kFactorOne = 100;
// The fields of the remembered value.
enum : int {
    HSPACE_FIELD_KIND = 1,
    HSPACE_FIELD_LENGTH = 4,
    HSPACE_FIELD_WIDTH = 5,
    HSPACE_FIELD_FORM = 6,
    HSPACE_FIELD_VARIANT = 7,
    HSPACE_FIELD_STYLE = 8
};

// Finds the radio for a space type. The search skips index 0, so type 0 and unknown types reach
// the default, which gives the first radio in modes 0 and 1 but the second from mode 2 on, where
// the constructor disables the first.
int HorizontalKindOfType(int type, int mode) {
    for (int index = 1; index < kHorizontalCustomKind; ++index)
        if (kHorizontalTypes[index] == type)
            return index;
    switch (type) {
    case SPACE_HORIZONTAL_LENGTH:
    case SPACE_HSPACE:
    case SPACE_HFILL:
    case SPACE_RULE_FILL:
    case SPACE_DOT_FILL:
        return kHorizontalCustomKind;
    default:
        return mode <= 1 ? 0 : 1;
    }
}

// Puts the widgets side by side without margins. With spinRoom the row keeps space at its right
// end for the spin buttons beside a number field.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool spinRoom) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    if (spinRoom)
        layout->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    return row;
}

} // namespace

// The base class is built before the members, so m_custom can serve as parent in the initializers.
// The two choice groups are made in the body because they are declared before m_fillBox, and
// m_fillStyles needs that box as its parent.
CHorizontalSpaceDlg::CHorizontalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent)
    : CSpaceKindsDlg(TEMPLATE_ID, descriptor, STRING_HSPACE_KINDS, STRING_HSPACE_TITLE, mode == 1 ? 1 : 0, parent),
      m_mode(mode), m_factorLabel(MakeObjectLabel(m_custom, STRING_FACTOR_LABEL, FACTOR_LABEL_ID)),
      m_unitLabel(MakeObjectLabel(m_custom, STRING_UNIT_LABEL, 6012)),
      m_factor(MakeNumberField(m_custom, FACTOR_ID, FACTOR_SPIN_ID)), m_fillBox(new QGroupBox(m_custom)),
      m_sample(new CSpaceSample(this)) {
    m_forms = std::make_unique<CChoiceGroup>(m_custom, STRING_SPACE_FORMS, FORM_FIRST_ID);
    m_fillStyles = std::make_unique<CChoiceGroup>(m_fillBox, STRING_FILL_STYLES, FILL_STYLE_FIRST_ID);
    MakeVariants(STRING_HSPACE_BREAKS, VARIANT_FIRST_ID);
    m_factorLabel->setBuddy(m_factor);
    m_unitLabel->setBuddy(m_unit);
    m_fillBox->setObjectName(QString::number(FILL_STYLES_ID));
    m_sample->setObjectName(QString::number(SAMPLE_ID));

    auto* fillLayout = new QVBoxLayout(m_fillBox);
    m_fillStyles->AddTo(*fillLayout);
    auto* customLayout = new QVBoxLayout(m_custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    m_forms->AddTo(*customLayout);
    customLayout->addWidget(Row(m_custom, {m_lengthLabel, m_length}, true));
    customLayout->addWidget(Row(m_custom, {m_unitLabel, m_unit}, false));
    customLayout->addWidget(Row(m_custom, {m_factorLabel, m_factor}, true));
    customLayout->addWidget(m_fillBox);
    m_variants->AddTo(*customLayout);
    auto* kinds = new QVBoxLayout;
    m_kinds->AddTo(*kinds);
    auto* right = new QVBoxLayout;
    right->addWidget(m_sample);
    right->addWidget(m_custom);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(kinds);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(columns);
    layout->addWidget(AddOkCancelButtons(*this));

    // The types above SPACE_LEADING have no radio of their own and are all edited as the custom
    // length; isFill and fillKind then tell a fill and its style.
    if (m_descriptor.descType > SPACE_LEADING)
        m_descriptor.descType = SPACE_HORIZONTAL_LENGTH;
    m_kinds->SetIndex(HorizontalKindOfType(m_descriptor.descType, m_mode));
    ShowLength(m_descriptor.lengthText);
    // The amount is fixed point and the field counts hundredths, so FIX_ONE becomes 100 and is
    // shown as 1.00.
    m_factor->SetValues(0, kFactorMaximum, FixMulDiv(m_descriptor.fillAmount, kFactorOne, FIX_ONE), false,
                        ENTRY_DECIMAL, kFactorMode);
    CheckFromDescriptor();
    ShowCustomSection(m_descriptor.IsSizedType());
    // From mode 2 on neither the first kind nor the fill form can be chosen.
    if (m_mode >= kFirstClassMode) {
        m_kinds->Button(0)->setEnabled(false);
        m_forms->Button(1)->setEnabled(false);
    }
    m_sample->SetType(m_descriptor.descType);

    // The handlers are connected last, so setting the radios and fields above does not run them
    // and cannot change the descriptor during setup.
    m_kinds->OnChosen([this](int index) { OnKind(index); });
    m_forms->OnChosen([this](int index) { OnForm(index); });
    m_fillStyles->OnChosen([this](int index) { OnFillStyle(index); });
    QObject::connect(m_factor, &QLineEdit::textEdited, this, [this] { OnFactorEdited(); });
}

CHorizontalSpaceDlg::~CHorizontalSpaceDlg() = default;

// Sets the three custom groups from the descriptor; callers change the descriptor first. fillKind
// is used directly as the radio index, so the order of the style radios must match the FILL_
// values.
void CHorizontalSpaceDlg::CheckFromDescriptor() {
    m_forms->SetIndex(m_descriptor.isFill ? 1 : 0);
    m_fillStyles->SetIndex(m_descriptor.fillKind);
    m_variants->SetIndex(m_descriptor.starFlag ? 1 : 0);
}

void CHorizontalSpaceDlg::EnableVariants() {
    const bool enable = m_descriptor.HasWidth();
    m_variants->Button(0)->setEnabled(enable);
    m_variants->Button(1)->setEnabled(enable);
}

void CHorizontalSpaceDlg::EnableFillStyles(bool enable) {
    m_fillBox->setEnabled(enable);
}

// Swaps the factor and style controls with the length and unit controls, so that just one set is
// visible. It sets the style box from the descriptor's amount, which OnForm may then correct from
// the field.
void CHorizontalSpaceDlg::ShowForm() {
    const bool fill = m_descriptor.isFill != 0;
    m_factorLabel->setVisible(fill);
    m_factor->Show(fill);
    m_fillBox->setVisible(fill);
    EnableFillStyles(m_descriptor.IsFillType());
    m_lengthLabel->setVisible(!fill);
    m_unitLabel->setVisible(!fill);
    m_unit->setVisible(!fill);
    m_length->Show(!fill);
}

void CHorizontalSpaceDlg::ShowCustomSection(bool show) {
    m_custom->setVisible(show);
    if (show) {
        EnableVariants();
        ShowForm();
    }
}

void CHorizontalSpaceDlg::OnKind(int index) {
    // Read before SetType changes the type, so that the section is switched only when the old and
    // new kinds differ in having one.
    const bool wasSized = m_descriptor.IsSizedType();
    if (index == kHorizontalCustomKind) {
        m_descriptor.SetType(SPACE_HORIZONTAL_LENGTH);
        CheckFromDescriptor();
        if (!wasSized)
            ShowCustomSection(true);
    } else {
        m_descriptor.SetType(kHorizontalTypes[index]);
        if (wasSized)
            ShowCustomSection(false);
    }
    m_sample->SetType(m_descriptor.descType);
}

void CHorizontalSpaceDlg::OnForm(int index) {
    m_descriptor.isFill = index == 1 ? 1 : 0;
    // A fill with a style other than plain takes the second variant; OnFillStyle keeps the same
    // rule.
    if (m_descriptor.isFill && m_descriptor.fillKind != CSpaceDescriptor::FILL_PLAIN)
        m_descriptor.starFlag = 1;
    ShowForm();
    if (m_descriptor.isFill) {
        int32_t factor = 0;
        // This must follow ShowForm, which sets the box from the descriptor. Here the text in the
        // field decides: only a readable factor of exactly 1.00, that is 100 hundredths, leaves
        // the styles open.
        EnableFillStyles(m_factor->GetValueInMode(factor, kFactorMode) && factor == kFactorOne);
    }
    CheckFromDescriptor();
    EnableVariants();
}

void CHorizontalSpaceDlg::OnFillStyle(int index) {
    m_descriptor.fillKind = static_cast<int16_t>(index);
    if (index != CSpaceDescriptor::FILL_PLAIN)
        m_descriptor.starFlag = 1;
    CheckFromDescriptor();
    EnableVariants();
}

// Keeps the amount in step with the typing: 2.50 is read as 250 and stored as two and a half times
// FIX_ONE. Text that cannot be read, such as an empty field, leaves both the amount and the style
// box as they were.
void CHorizontalSpaceDlg::OnFactorEdited() {
    int32_t factor = 0;
    if (!m_factor->GetValueInMode(factor, kFactorMode))
        return;
    m_descriptor.fillAmount = FixMulDiv(factor, FIX_ONE, kFactorOne);
    const bool plain = m_descriptor.IsFillType();
    if (plain != m_fillBox->isEnabled())
        EnableFillStyles(plain);
}

void CHorizontalSpaceDlg::accept() {
    m_descriptor.isFill = m_forms->GetIndex() == 1 ? 1 : 0;
    m_descriptor.fillKind = static_cast<int16_t>(m_fillStyles->GetIndex());
    m_descriptor.starFlag = m_variants->GetIndex() == 1 ? 1 : 0;
    // Only the custom kind has a field to read; a fixed kind closes straight away.
    if (m_descriptor.IsSizedType()) {
        if (m_descriptor.isFill) {
            int32_t factor = 0;
            if (!m_factor->Validate() || !m_factor->GetValueInMode(factor, kFactorMode)) {
                m_factor->ReportInvalidEx(this, m_factorLabel);
                return;
            }
            m_descriptor.fillAmount = FixMulDiv(factor, FIX_ONE, kFactorOne);
            // The styles belong to factor 1.00 alone, so a style chosen before the factor was
            // changed is dropped here.
            if (factor != kFactorOne)
                m_descriptor.fillKind = CSpaceDescriptor::FILL_PLAIN;
        } else {
            CCharString text;
            if (!ReadLength(text))
                return;
            m_descriptor.lengthText = text;
        }
    }
    QDialog::accept();
}

// Without a remembered value the descriptor stays untouched. For a fixed kind only the type is
// replaced and the other fields keep what the caller put there.
void CHorizontalSpaceDlg::LoadDefaults(int section, int key, CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    if (!value.Read(section, key))
        return;
    const int kind = value.NumberOr(HSPACE_FIELD_KIND, SPACE_CONTROL);
    descriptor.descType = kind;
    if (kind != SPACE_HORIZONTAL_LENGTH)
        return;
    descriptor.lengthText = value.Text(HSPACE_FIELD_LENGTH);
    descriptor.fillAmount = value.NumberOr(HSPACE_FIELD_WIDTH, FIX_ONE);
    descriptor.isFill = value.Flag(HSPACE_FIELD_FORM) ? 1 : 0;
    descriptor.starFlag = value.Flag(HSPACE_FIELD_VARIANT) ? 1 : 0;
    const int style = value.NumberOr(HSPACE_FIELD_STYLE, CSpaceDescriptor::FILL_PLAIN);
    // The style later serves as a radio index, so a stored number outside the known range becomes
    // plain.
    descriptor.fillKind = static_cast<int16_t>(
        style >= CSpaceDescriptor::FILL_PLAIN && style <= CSpaceDescriptor::FILL_DOTS ? style
                                                                                      : CSpaceDescriptor::FILL_PLAIN);
}

void CHorizontalSpaceDlg::SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor) {
    // The class flags (fields 2 and 3) stay as stored.
    CRememberedFields value;
    // Reading first carries the fields that are not set below through to the write.
    value.Read(section, key);
    value.SetNumber(HSPACE_FIELD_KIND, descriptor.descType);
    value.Set(HSPACE_FIELD_LENGTH, descriptor.lengthText);
    value.SetNumber(HSPACE_FIELD_WIDTH, descriptor.fillAmount);
    value.SetNumber(HSPACE_FIELD_FORM, descriptor.isFill);
    value.SetNumber(HSPACE_FIELD_VARIANT, descriptor.starFlag);
    value.SetNumber(HSPACE_FIELD_STYLE, descriptor.fillKind);
    value.Write(section, key);
}
