#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <memory>

class CChoiceGroup;
class QCheckBox;

// The math options' defaults of the math name dialog: where an operator's limits go and whether new names join the
// user's list.
class CMathNameOptionsDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6412, LIMITS_FIRST_ID = 6075, ADD_NAMES_ID = 6100 };

    CMathNameOptionsDlg(int limits, bool addNewNames, QWidget* parent);
    ~CMathNameOptionsDlg() override;

    int GetLimits() const;
    bool GetAddNewNames() const;

    // Runs the dialog over the parent; the choices are taken back on OK.
    static bool Choose(int& limits, bool& addNewNames, QWidget* parent);

private:
    std::unique_ptr<CChoiceGroup> m_limits;
    QCheckBox* m_addNewNames;
};
