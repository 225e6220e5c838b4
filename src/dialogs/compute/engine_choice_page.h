#pragma once

#include "dialogs/framework/property_sheet.h"

class QComboBox;

// The choice of the computation engine: none, Maple or MuPAD. A changed choice goes through the application's
// engine change, which stops the active engine, starts the chosen one, replays the open documents' definitions and
// builds the compute menu again; a start that fails is reported there and leaves no engine chosen.
class CMapleEnginePage : public CZJPropertyPage {
public:
    enum : int { TEMPLATE = 6340, ENGINE_COMBO_ID = 6132 };

    CMapleEnginePage();

    QComboBox* GetCombo() const { return m_combo; }
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    int m_stored = 0;
    QComboBox* m_combo = nullptr;
};
