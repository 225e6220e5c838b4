#pragma once

#include "dialogs/framework/framed_sheet.h"

class CPageStyle;
class CPreamble;

// The page setup sheet, modeless in its own frame: margins, headers and footers, page numbers. Its pages write the
// document's page setup and the preamble slots that carry it; OK also keeps the unit lengths were shown in.
class CPageSetupSheet : public CPSheetFramed {
public:
    CPageSetupSheet(CPreamble& preamble, CTesvikView& view);

    CPageStyle& GetStyle() const { return m_style; }
    bool ApplyAll() override;

    // Opens the sheet over the view for its document; whether it was shown.
    static bool Open(CTesvikView& view);

private:
    CPageStyle& m_style;
};
