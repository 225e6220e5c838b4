#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "foundation/char_string.h"

#include <memory>

class CChoiceGroup;
class CSpaceDescriptor;
class CSpinEdit;
class CUnitCombo;
class QLabel;

// What the space and break dialogs share: the kind radios that change the descriptor, and a custom section, shown
// for the kind with a size, holding a length in one of the unit combo's units and the variant radios.
class CSpaceKindsDlg : public CZJCustomDlg {
public:
    enum : int {
        KIND_FIRST_ID = 6074,
        LENGTH_ID = 6035,
        LENGTH_SPIN_ID = 6207,
        UNIT_ID = 6132,
        LENGTH_LABEL_ID = 6174
    };

    ~CSpaceKindsDlg() override;

protected:
    CSpaceKindsDlg(int templateId, CSpaceDescriptor& descriptor, unsigned kindsText, unsigned titleText,
                   int captionPart, QWidget* parent);

    // The variant radios go into the custom section; choosing one sets the descriptor's star at once.
    void MakeVariants(unsigned textId, int firstId);
    // One column: the kinds, then the custom section with the length row over the variants, then OK and Cancel.
    void LayOutColumn();
    // The length field and the unit combo show the dimension text.
    void ShowLength(const CCharString& text);
    // The entered length as a dimension text; false, with the entry reported, when it is unreadable or out of range.
    bool ReadLength(CCharString& text);

    CSpaceDescriptor& m_descriptor;
    std::unique_ptr<CChoiceGroup> m_kinds;
    std::unique_ptr<CChoiceGroup> m_variants;
    QWidget* m_custom;
    QLabel* m_lengthLabel;
    CSpinEdit* m_length;
    CUnitCombo* m_unit;
};
