#pragma once

#include "dialogs/objects/space_kinds_dlg.h"

class CSpaceDescriptor;

// Chooses a vertical space or changes one: a skip or strut of its own size, or a custom length with its variant.
class CVerticalSpaceDlg : public CSpaceKindsDlg {
public:
    enum : int { TEMPLATE_ID = 6294 };
    enum : int { VARIANT_FIRST_ID = 6080 };

    CVerticalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);

    void accept() override;

    static void LoadDefaults(int section, int key, CSpaceDescriptor& descriptor);
    static void SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor);

private:
    void OnKind(int index);
};
