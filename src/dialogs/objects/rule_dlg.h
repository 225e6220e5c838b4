#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

class CSpaceDescriptor;
class CSpinEdit;
class CUnitCombo;
class QLabel;

// A rule's lift, width and height, shown in one unit; OK stays open on the first unreadable or out-of-range length.
class CRuleDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6295 };
    enum : int { RAISE_ID = 6035, WIDTH_ID = 6036, HEIGHT_ID = 6037, UNIT_ID = 6132 };
    enum : int { RAISE_LABEL_ID = 6174, WIDTH_LABEL_ID = 6175, HEIGHT_LABEL_ID = 6176 };

    CRuleDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);

    void accept() override;

    static void LoadDefaults(int section, int key, CSpaceDescriptor& descriptor);
    static void SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor);

private:
    struct Field {
        QLabel* label;
        CSpinEdit* edit;
    };

    CSpaceDescriptor& m_descriptor;
    // Lift, width, height.
    Field m_fields[3];
    CUnitCombo* m_unit;
};
