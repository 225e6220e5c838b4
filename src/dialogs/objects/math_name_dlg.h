#pragma once

#include "dialogs/framework/zj_custom_dlg.h"
#include "dialogs/objects/math_names.h"
#include "view/object_dialog_records.h"

#include <memory>

class CChoiceGroup;
class CTesvikView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The name of a function object: a built-in name or one of the user's own, which the dialog adds and removes, with
// its kind and, for operators, where limits go. A name of 1 to 29 letters or digits is valid; OK waits for one.
class CMathNameDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6398 };
    enum : int {
        KIND_FIRST_ID = 6075,
        LIMITS_FIRST_ID = 6077,
        KIND_LABEL_ID = 6095,
        LIMITS_LABEL_ID = 6096,
        LIST_ID = 6061,
        NAME_ID = 6035,
        ADD_ID = 6064,
        REMOVE_ID = 6065,
        CANCEL_ID = 2
    };

    CMathNameDlg(FunctionDialogData& data, QWidget* parent);
    ~CMathNameDlg() override;

    void accept() override;

    static bool Run(CTesvikView& view, FunctionDialogData& data);

private:
    void Refresh();
    void OnAdd();
    void OnRemove();
    void EnableLimits(bool enable);
    CCharString EditedName() const;
    // The list row of exactly this name, -1 for none.
    int ListRow(const CCharString& name) const;
    bool IsBuiltIn(const CCharString& name) const;

    FunctionDialogData& m_data;
    CMathNames m_names;
    bool m_addNewNames = true;
    std::unique_ptr<CChoiceGroup> m_kinds;
    std::unique_ptr<CChoiceGroup> m_limits;
    QLabel* m_kindLabel;
    QLabel* m_limitsLabel;
    QListWidget* m_list;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
