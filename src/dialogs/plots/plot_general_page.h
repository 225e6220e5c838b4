#pragma once

#include "dialogs/plots/plot_defaults_page.h"

#include <vector>

class QCheckBox;

// Three on/off defaults of plots: new plot frames keep a snapshot, plots that depend on nothing are recomputed with
// the others, a new plot opens its properties sheet. Its value is "snapshot,recompute,open sheet".
class CPlotGeneralPage : public CPlotDefaultsPage {
public:
    enum : int {
        USER_TEMPLATE = 6389,
        DOCUMENT_TEMPLATE = 6394,
        SNAPSHOT_ID = 6104,
        RECOMPUTE_ID = 6101,
        OPEN_SHEET_ID = 6100,
    };

    CPlotGeneralPage();
    explicit CPlotGeneralPage(CPreamble& properties);

protected:
    void MakeValueControls(QGridLayout& grid, int& row) override;
    void ShowValues(const CCharString& values) override;
    CCharString ReadValues() override;
    // The document's text is read number by number, whatever stands between the digits.
    bool ReadDocumentValues(const CPreamble& properties, bool& useUser, CCharString& values) const override;

private:
    std::vector<QCheckBox*> m_checks;
};
