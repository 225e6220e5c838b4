#pragma once

#include "dialogs/framework/dlg_view.h"
#include "view/object_dialog_records.h"

// A TeX field's content shown where it cannot or should not be edited (a read-only document): one pane under the
// field's type name. OK and Cancel only close it.
class CTexFieldViewer : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6434, CONTROL_OK = 1, CONTROL_CANCEL = 2 };

    CTexFieldViewer(CTesvikView& owner, const CCommandMessage& request);

    // The maker the view's request 74 runs on a read-only document.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    unsigned GetKind() const { return m_kind; }
    const CCharString& GetName() const { return m_name; }

protected:
    InitResult OnInitDialog() override;

private:
    unsigned m_kind;
    CCharString m_name;
};
