/*
 * Edits a space descriptor that stands for a break, and keeps the last choice in the settings. Two
 * radios share the line break type, so m_hasLength tells the plain one from the one with a length.
 * The type goes into the descriptor as soon as a radio is chosen, while the length text and the
 * variant are written only in accept. LoadDefaults and SaveDefaults work on a descriptor without
 * the dialog and use the same numbered fields.
 */
#include "dialogs/objects/break_dlg.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/length_fields.h"
#include "dialogs/objects/remembered_fields.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

namespace {

// The break type of each kind radio; the last is the line break with a length.
constexpr int kBreakTypes[] = {SPACE_ALLOW_BREAK, SPACE_DISCRETIONARY_HYPHEN, SPACE_NO_LINE_BREAK, SPACE_CLEAR_PAGE,
                               SPACE_NEW_PAGE,    SPACE_PAGE_BREAK_REQUEST,   SPACE_LINE_BREAK,    SPACE_LINE_BREAK};
constexpr int kLengthKind = 7;
// What a line break without a length remembers.
constexpr const char* kNoLength = "0in";
enum : int {
    BREAK_FIELD_KIND = 1,
    BREAK_FIELD_LENGTH = 2,
    BREAK_FIELD_WIDTH = 3,
    BREAK_FIELD_FORM = 4,
    BREAK_FIELD_VARIANT = 5
};

// The line break is settled before the search because the table holds it twice: it gives 7 with a
// length and 6 without. A type that is not in the table gives the first radio.
int BreakKindOfType(int type, bool hasLength) {
    if (type == SPACE_LINE_BREAK)
        return hasLength ? kLengthKind : kLengthKind - 1;
    for (int index = 0; index < kLengthKind - 1; ++index)
        if (kBreakTypes[index] == type)
            return index;
    return 0;
}

bool IsBreakType(int type) {
    for (const int kind : kBreakTypes)
        if (kind == type)
            return true;
    return false;
}

// Whether the text is a length other than zero.
bool IsNonZeroLength(const CCharString& text) {
    int unit = 0;
    const CUnitValue length(text, unit);
    return length.m_value != 0;
}

} // namespace

CBreakDlg::CBreakDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent)
    : CSpaceKindsDlg(TEMPLATE_ID, descriptor, STRING_BREAK_KINDS, STRING_BREAK_TITLE, mode != 0 ? 1 : 0, parent) {
    MakeVariants(STRING_BREAK_VARIANTS, VARIANT_FIRST_ID);
    LayOutColumn();

    if (!IsBreakType(m_descriptor.descType))
        m_descriptor.descType = SPACE_ALLOW_BREAK;
    ShowLength(m_descriptor.vlengthText);
    // A set star flag counts as having a length, even when the text itself is zero.
    m_hasLength = m_descriptor.starFlag != 0 || IsNonZeroLength(m_descriptor.vlengthText);
    m_kinds->SetIndex(BreakKindOfType(m_descriptor.descType, m_hasLength));
    m_variants->SetIndex(m_descriptor.starFlag ? 1 : 0);
    m_custom->setVisible(m_descriptor.descType == SPACE_LINE_BREAK && m_hasLength);

    // Attached after the first SetIndex, so filling the dialog does not run OnKind through it.
    m_kinds->OnChosen([this](int index) { OnKind(index); });
}

void CBreakDlg::OnKind(int index) {
    m_hasLength = index == kLengthKind;
    m_custom->setVisible(m_hasLength);
    // Radios 6 and 7 both set the line break type here; only m_hasLength differs.
    m_descriptor.SetType(kBreakTypes[index]);
}

void CBreakDlg::accept() {
    m_descriptor.starFlag = m_variants->GetIndex() == 1 ? 1 : 0;
    if (m_kinds->GetIndex() != kLengthKind || !m_hasLength) {
        // The field itself is set to zero and read back, so a break without a length gets its zero
        // text from the control.
        m_length->SetValue(0, true, UNIT_TWIPS);
        ReadLengthText(*m_length, m_descriptor.vlengthText);
    } else {
        CCharString text;
        // A length that cannot be read keeps the dialog open.
        if (!ReadLength(text))
            return;
        m_descriptor.vlengthText = text;
    }
    QDialog::accept();
}

void CBreakDlg::LoadDefaults(int section, int key, CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    value.Read(section, key);
    const int kind = value.NumberOr(BREAK_FIELD_KIND, SPACE_ALLOW_BREAK);
    descriptor.SetType(kind);
    descriptor.fillKind = CSpaceDescriptor::FILL_PLAIN;
    if (kind != SPACE_LINE_BREAK)
        return;
    descriptor.vlengthText = value.Text(BREAK_FIELD_LENGTH);
    descriptor.fillAmount = value.NumberOr(BREAK_FIELD_WIDTH, 0);
    descriptor.isFill = value.Flag(BREAK_FIELD_FORM) ? 1 : 0;
    descriptor.starFlag = value.Flag(BREAK_FIELD_VARIANT) ? 1 : 0;
}

void CBreakDlg::SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor) {
    CRememberedFields value;
    // The stored fields are read first so that those not set below survive: saving a page break
    // keeps the length remembered for line breaks.
    value.Read(section, key);
    value.SetNumber(BREAK_FIELD_KIND, descriptor.descType);
    if (descriptor.descType == SPACE_LINE_BREAK) {
        if (IsNonZeroLength(descriptor.vlengthText)) {
            value.Set(BREAK_FIELD_LENGTH, descriptor.vlengthText);
            value.SetNumber(BREAK_FIELD_VARIANT, descriptor.starFlag);
        } else {
            // The variant field is left as it was read, since it is updated only together with a
            // length.
            value.Set(BREAK_FIELD_LENGTH, CCharString(kNoLength));
        }
    }
    value.Write(section, key);
}
