#pragma once

#include "dialogs/framework/dlg_view.h"
#include "view/object_dialog_records.h"

#include <memory>

class CDocObject;
class QComboBox;
class QPushButton;

// A formula's content in pane 0 and the operation the computation engine applies to it. OK is offered while the
// pane holds something.
class CFormulaPanel : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6459, CONTROL_OPERATION = 6132, CONTROL_OK = 1, CONTROL_CANCEL = 2 };
    // The operations offered, and the one answered when none is chosen.
    enum : int { FIRST_OPERATION = 20001, LAST_OPERATION = 20005 };

    // Editing: the formula's content and operation from the request; new: the initial content, when given.
    CFormulaPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial);
    ~CFormulaPanel() override;

    // The maker the view's request 96 and its Insert command run.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    void Send();
    QComboBox* Operations() const { return m_operations; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    bool m_editing;
    CDocObject* m_content = nullptr;
    int m_operation = FIRST_OPERATION;
    std::unique_ptr<CDocObject> m_initial;
    QComboBox* m_operations = nullptr;
    QPushButton* m_ok = nullptr;
};
