#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <memory>

class CChoiceGroup;
class CSpaceDescriptor;
class CSpinEdit;
class CTesvikView;
class CUnitCombo;
class QLabel;

// Chooses a break or changes one; a line break may carry a length, shown with its variant only while that kind is
// chosen.
class CBreakDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6296 };
    enum : int { KIND_FIRST_ID = 6074, VARIANT_FIRST_ID = 6082, LENGTH_ID = 6035, LENGTH_SPIN_ID = 6207,
                 UNIT_ID = 6132, LENGTH_LABEL_ID = 6174 };

    CBreakDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);
    ~CBreakDlg() override;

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
    bool m_hasLength = false;
};
