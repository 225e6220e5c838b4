#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <memory>

class CChoiceGroup;
class CSpaceDescriptor;
class CSpinEdit;
class CTesvikView;
class CUnitCombo;
class QLabel;

// Chooses a vertical space or changes one: a skip or strut of its own size, or a custom length with its variant.
class CVerticalSpaceDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6294 };
    enum : int { KIND_FIRST_ID = 6074, VARIANT_FIRST_ID = 6080, LENGTH_ID = 6035, LENGTH_SPIN_ID = 6207,
                 UNIT_ID = 6132, LENGTH_LABEL_ID = 6174 };

    CVerticalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);
    ~CVerticalSpaceDlg() override;

    void accept() override;

    static void LoadDefaults(int section, int key, CSpaceDescriptor& descriptor);
    static void SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor);
    static bool Run(CTesvikView& view, CSpaceDescriptor& descriptor, int mode);

private:
    void OnKind(int index);

    CSpaceDescriptor& m_descriptor;
    std::unique_ptr<CChoiceGroup> m_kinds;
    std::unique_ptr<CChoiceGroup> m_variants;
    QWidget* m_custom;
    QLabel* m_lengthLabel;
    CSpinEdit* m_length;
    CUnitCombo* m_unit;
};
