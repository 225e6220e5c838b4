/*
 * Lets the user pick a vertical space by kind, and writes the choice into the caller's descriptor.
 * The radio index is translated through a table of space types, and the custom length shows only
 * for the last kind. Two static methods keep a descriptor's values as remembered fields under a
 * section and key, apart from the dialog itself.
 */
#include "dialogs/objects/vertical_space_dlg.h"

#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/remembered_fields.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"

namespace {

// The space type of each kind radio; the last is the custom length.
constexpr int kVerticalTypes[] = {31, 32, 33, 29, 30, SPACE_VSPACE};
// The index of SPACE_VSPACE in the table above. It also bounds the search in VerticalKindOfType,
// so it must remain the table's last index.
constexpr int kVerticalCustomKind = 5;
// The kind a class value without one stands for: the paragraph split's own, else a medium skip.
constexpr int kSplitClassKind = 29;
constexpr int kDefaultKind = 32;
// The field positions in the remembered value. LoadDefaults and SaveDefaults share them, and
// renumbering would misread values already stored.
enum : int {
    VSPACE_FIELD_KIND = 1,
    VSPACE_FIELD_LENGTH = 2,
    VSPACE_FIELD_WIDTH = 3,
    VSPACE_FIELD_FORM = 4,
    VSPACE_FIELD_VARIANT = 5
};

// Type 29 gives radio 3; a type that is not in the table gives the first radio.
int VerticalKindOfType(int type) {
    for (int index = 0; index <= kVerticalCustomKind; ++index)
        if (kVerticalTypes[index] == type)
            return index;
    return 0;
}

} // namespace

CVerticalSpaceDlg::CVerticalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent)
    : CSpaceKindsDlg(TEMPLATE_ID, descriptor, STRING_VSPACE_KINDS, STRING_VSPACE_TITLE, mode == 1 ? 1 : 0, parent) {
    MakeVariants(STRING_VSPACE_BREAKS, VARIANT_FIRST_ID);
    LayOutColumn();

    m_kinds->SetIndex(VerticalKindOfType(m_descriptor.descType));
    m_variants->SetIndex(m_descriptor.starFlag ? 1 : 0);
    ShowLength(m_descriptor.vlengthText);
    m_custom->setVisible(m_descriptor.descType == SPACE_VSPACE);

    // Attached after the controls have been filled, so OnKind deals with the choices made from
    // here on.
    m_kinds->OnChosen([this](int index) { OnKind(index); });
}

// The type goes into the descriptor at once, not only when the dialog is accepted.
void CVerticalSpaceDlg::OnKind(int index) {
    m_descriptor.SetType(kVerticalTypes[index]);
    m_custom->setVisible(index == kVerticalCustomKind);
}

void CVerticalSpaceDlg::accept() {
    m_descriptor.SetType(kVerticalTypes[m_kinds->GetIndex()]);
    m_descriptor.starFlag = m_variants->GetIndex() == 1 ? 1 : 0;
    CCharString text;
    // A length that cannot be read keeps the dialog open and vlengthText unchanged.
    if (!ReadLength(text))
        return;
    m_descriptor.vlengthText = text;
    QDialog::accept();
}

// Without a stored value the descriptor keeps what the caller put in it. A value that lacks its
// kind falls back on one that depends on the section and key.
void CVerticalSpaceDlg::LoadDefaults(int section, int key, CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    if (!value.Read(section, key))
        return;
    const bool splitClass = section == SECTION_INPUT && key == KEY_INPUT_VERTICAL_SPACE;
    const int kind = value.NumberOr(VSPACE_FIELD_KIND, splitClass ? kSplitClassKind : kDefaultKind);
    descriptor.SetType(kind);
    // A skip or strut is described by its type alone, so the remaining fields are taken over only
    // for a custom length.
    if (kind != SPACE_VSPACE)
        return;
    descriptor.vlengthText = value.Text(VSPACE_FIELD_LENGTH);
    descriptor.fillAmount = value.NumberOr(VSPACE_FIELD_WIDTH, 0);
    descriptor.isFill = value.Flag(VSPACE_FIELD_FORM) ? 1 : 0;
    descriptor.starFlag = value.Flag(VSPACE_FIELD_VARIANT) ? 1 : 0;
    descriptor.fillKind = CSpaceDescriptor::FILL_PLAIN;
}

// Writes all five fields whatever the kind; it is the loading that ignores the last four for a
// fixed kind.
void CVerticalSpaceDlg::SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    value.SetNumber(VSPACE_FIELD_KIND, descriptor.descType);
    value.Set(VSPACE_FIELD_LENGTH, descriptor.vlengthText);
    value.SetNumber(VSPACE_FIELD_WIDTH, descriptor.fillAmount);
    value.SetNumber(VSPACE_FIELD_FORM, descriptor.isFill);
    value.SetNumber(VSPACE_FIELD_VARIANT, descriptor.starFlag);
    value.Write(section, key);
}
