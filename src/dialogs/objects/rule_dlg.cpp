/*
 * Edits the three lengths of a rule in a dialog and keeps a set of them in the settings as
 * defaults. One index from 0 to 2 links everything: it picks the descriptor's text through
 * RuleText(), the row of kRuleFields, the entry of m_fields and the remembered field. The
 * constructor shows the descriptor's texts in a common unit, and accept() reads them back in index
 * order. LoadDefaults() and SaveDefaults() are static and work on a descriptor without a dialog.
 */
#include "dialogs/objects/rule_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/length_fields.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/remembered_fields.h"
#include "document/objects/space_descriptor.h"
#include "foundation/string_ids.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRuleCaptionLimit = 30;
// The numbers must stay consecutive and in the order of RuleText(), because loading and saving
// compute them as RULE_FIELD_RAISE + index; index 2 is thus field 3, the height.
enum : int { RULE_FIELD_RAISE = 1, RULE_FIELD_WIDTH = 2, RULE_FIELD_HEIGHT = 3 };

// The descriptor's text of each field, in the order lift, width, height.
template <typename Descriptor>
auto& RuleText(Descriptor& descriptor, int index) {
    // Deducing the descriptor type lets one mapping serve both the const descriptor that is saved
    // and the writable one that is loaded or edited.
    return index == 0 ? descriptor.vlengthText : index == 1 ? descriptor.lengthText : descriptor.heightText;
}

struct RuleFieldSpec {
    unsigned label;
    int labelId;
    int editId;
    int spinId;
    const char* minimum;
};
// The rows follow the index order of RuleText(). Only the lift has a negative minimum, so it can
// go below zero while width and height cannot.
constexpr RuleFieldSpec kRuleFields[] = {
    {STRING_RAISE_LABEL, CRuleDlg::RAISE_LABEL_ID, CRuleDlg::RAISE_ID, 6207, "-22in"},
    {STRING_WIDTH_LABEL, CRuleDlg::WIDTH_LABEL_ID, CRuleDlg::WIDTH_ID, 6208, "0in"},
    {STRING_HEIGHT_LABEL, CRuleDlg::HEIGHT_LABEL_ID, CRuleDlg::HEIGHT_ID, 6209, "0in"},
};

} // namespace

CRuleDlg::CRuleDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_descriptor(descriptor), m_fields{}, m_unit(new CUnitCombo(this)) {
    // The caption string has two alternatives in use here: mode 0 takes the first, other modes the
    // second.
    SetPipeCaption(*this, STRING_RULE_TITLE, mode != 0 ? 1 : 0, kRuleCaptionLimit);
    m_unit->setObjectName(QString::number(UNIT_ID));
    // The unit of the lift, or of the width when no lift is given (a new rule's sizes are in points).
    const int unit =
        UnitOfLength(m_descriptor.vlengthText.IsEmpty() ? m_descriptor.lengthText : m_descriptor.vlengthText);
    FillUnits(*m_unit, unit);
    auto* grid = new QGridLayout;
    for (int index = 0; index < 3; ++index) {
        const RuleFieldSpec& spec = kRuleFields[index];
        m_fields[index] = {MakeObjectLabel(this, spec.label, spec.labelId),
                           MakeNumberField(this, spec.editId, spec.spinId)};
        m_fields[index].label->setBuddy(m_fields[index].edit);
        grid->addWidget(m_fields[index].label, index, 0);
        grid->addWidget(m_fields[index].edit, index, 1);
        // No widget goes into column 2; its minimum width keeps room beside the edits for the spin
        // buttons and their gap.
        grid->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
        // All three fields get the same unit, even if the descriptor's texts were written in
        // different ones.
        SetUpLengthField(*m_fields[index].edit, spec.minimum, "22in", RuleText(m_descriptor, index), unit);
    }
    QLabel* unitLabel = MakeObjectLabel(this, STRING_UNIT_LABEL, 6012);
    unitLabel->setBuddy(m_unit);
    grid->addWidget(unitLabel, 3, 0);
    grid->addWidget(m_unit, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addWidget(AddOkCancelButtons(*this));
    // The activated signal comes from a choice by the user, not from filling the combo in code, so
    // the conversion runs only after the fields have been set up.
    QObject::connect(m_unit, &QComboBox::activated, this, [this] {
        for (const Field& field : m_fields)
            ShowLengthInUnit(*field.edit, m_unit->GetUnit());
    });
}

void CRuleDlg::accept() {
    for (int index = 0; index < 3; ++index) {
        CCharString text;
        // The text is read only once the field has passed Validate(). Either failure is reported
        // against this field's label and ends the loop, so later fields are not examined until the
        // next OK.
        if (!m_fields[index].edit->Validate() || !ReadLengthText(*m_fields[index].edit, text)) {
            m_fields[index].edit->ReportInvalidEx(this, m_fields[index].label);
            return;
        }
        RuleText(m_descriptor, index) = text;
    }
    QDialog::accept();
}

void CRuleDlg::LoadDefaults(int section, int key, CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    if (value.Read(section, key)) {
        // A field left empty keeps the descriptor's own length.
        for (int index = 0; index < 3; ++index)
            if (const CCharString text = value.Text(RULE_FIELD_RAISE + index); !text.IsEmpty())
                RuleText(descriptor, index) = text;
    }
    // This is set even when nothing was stored, since the remembered text holds only the three
    // lengths.
    descriptor.fillKind = CSpaceDescriptor::FILL_PLAIN;
}

void CRuleDlg::SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    // An empty length is saved as an empty field, which LoadDefaults() later passes over, leaving
    // the length that its descriptor already has.
    for (int index = 0; index < 3; ++index)
        value.Set(RULE_FIELD_RAISE + index, RuleText(descriptor, index));
    value.Write(section, key);
}
