#pragma once

#include "dialogs/objects/space_kinds_dlg.h"

class CSpaceDescriptor;

// Chooses a break or changes one; a line break may carry a length, shown with its variant only while that kind is
// chosen.
class CBreakDlg : public CSpaceKindsDlg {
public:
    enum : int { TEMPLATE_ID = 6296 };
    enum : int { VARIANT_FIRST_ID = 6082 };

    CBreakDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);

    void accept() override;

    static void LoadDefaults(int section, int key, CSpaceDescriptor& descriptor);
    static void SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor);

private:
    void OnKind(int index);

    bool m_hasLength = false;
};
